// A map node's layers by kind, its highlight, its thumbnail and its tap; a line's flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellWorld.h"
#include "orv/PageCommonAssets.h"
#include "orv/PathLine.h"
#include "orv/PathNode.h"
#include "runtime/display/Bitmap.h"

namespace {

using orv::PathNode;

// Returns the picture's address, so tests compare identity rather than pixels. Null stands for a
// missing object, one that is not a bitmap, and a bitmap with no picture, so callers check the
// child count first.
const rt::BitmapData* pictureOf(const rt::DisplayObject* o) {
    auto* bitmap = dynamic_cast<const rt::Bitmap*>(o);
    return bitmap ? bitmap->bitmapData().get() : nullptr;
}

// Starts the shell, then keeps a loose layer for nodes and a log of their taps. Nodes point to the
// layer and their callback captures this object, so they must be destroyed before it.
struct Layers {
    explicit Layers(gwtest::ShellWorld& w) : world(w) { world.start(); }
    gwtest::ShellWorld& world;
    rt::Sprite layer;
    std::vector<std::string> taps;
    // Every node is painted at (300, 200) with radius 20; a test that needs two apart has to move
    // one.
    std::unique_ptr<PathNode> make(const char* kind, int page = 7) {
        auto node = std::make_unique<PathNode>(&layer, 300, 200, 20, kind, page,
                                               [this](const std::string& e, PathNode& n) {
                                                   taps.push_back(e + ":" + std::to_string(n.pageNum));
                                               });
        node->paint();
        return node;
    }
    // A tap that hits nothing is silently dropped, so an unchanged log can mean either no target
    // or no listener.
    void tap(double x, double y) {
        // The layer is not on the stage: deliver the tap to whatever it hits.
        if (auto* target = layer.hitTarget(x, y)) {
            rt::TouchEvent e(rt::EventType::TOUCH_TAP, x, y);
            target->dispatchEvent(e);
        }
    }
};

TEST(MapNode, LayersByKindAndTheHighlight) {
    gwtest::ShellWorld world;
    Layers fx(world);
    using A = orv::PageCommonAssets;
    struct Case {
        const char* kind;
        int layers;
        const rt::BitmapData* marker;
        // Follows from the radius of 20: 40 is twice it and 80 four times. The highlight checked
        // below is 100, five times the radius, for each kind.
        double markerSide;
    };
    const Case cases[] = {{PathNode::STANDARD, 3, A::MapPointStandard.get(), 40},
                          {PathNode::START, 2, A::MapPointStart.get(), 40},
                          {PathNode::IS_FAIL, 2, A::MapIsFail.get(), 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto node = fx.make(c.kind);
        const auto& box = *node->container();
        ASSERT_EQ(box.numChildren(), c.layers);
        EXPECT_EQ(box.x(), 300);
        EXPECT_EQ(box.y(), 200);
        EXPECT_EQ(pictureOf(box.getChildAt(0)), nullptr);  // the empty highlight slot
        EXPECT_EQ(pictureOf(box.getChildAt(1)), c.marker);
        EXPECT_DOUBLE_EQ(box.getChildAt(1)->width(), c.markerSide);
        EXPECT_DOUBLE_EQ(box.getChildAt(1)->x(), -c.markerSide / 2);

        node->select(true);
        EXPECT_EQ(pictureOf(box.getChildAt(0)), A::MapNodeSelected.get());
        EXPECT_DOUBLE_EQ(box.getChildAt(0)->width(), 100);
        EXPECT_DOUBLE_EQ(box.getChildAt(0)->x(), -50);
        // Only the standard kind has a second marker, and selecting swaps which of the two is
        // visible.
        if (c.layers == 3) {
            EXPECT_FALSE(box.getChildByName("bmpbase")->visible());
            EXPECT_TRUE(box.getChildByName("bmpbaseselected")->visible());
        }
        node->select(false);
        EXPECT_EQ(pictureOf(box.getChildAt(0)), nullptr);
        // Deselecting empties the highlight slot but keeps the child, so the layers above it hold
        // their indexes.
        EXPECT_EQ(box.numChildren(), c.layers);
        if (c.layers == 3) {
            EXPECT_TRUE(box.getChildByName("bmpbase")->visible());
            EXPECT_FALSE(box.getChildByName("bmpbaseselected")->visible());
        }
    }
}

TEST(MapNode, AThumbnailHangsBelowTheCentreBetweenHaloAndMarker) {
    gwtest::ShellWorld world;
    Layers fx(world);
    auto node = fx.make(PathNode::STANDARD);
    auto thumb = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(108, 192, false, 0xFF336699));
    node->addBitmap(thumb);
    // Selecting after the thumbnail is added checks that the highlight still fills slot 0. The
    // thumbnail takes slot 1 and pushes the marker to slot 2.
    node->select(true);
    const auto& box = *node->container();
    ASSERT_EQ(box.numChildren(), 4);
    EXPECT_EQ(pictureOf(box.getChildAt(0)), orv::PageCommonAssets::MapNodeSelected.get());
    EXPECT_EQ(pictureOf(box.getChildAt(1)), thumb->bitmapData().get());
    EXPECT_EQ(box.getChildAt(2)->name(), "bmpbase");
    // Half of the 108 pixel width to the left centres it; y 0 puts its top edge on the node's
    // centre.
    EXPECT_DOUBLE_EQ(box.getChildAt(1)->x(), -54);
    EXPECT_DOUBLE_EQ(box.getChildAt(1)->y(), 0);
    EXPECT_EQ(node->thumb.get(), box.getChildAt(1));
}

TEST(MapNode, TapsFollowVisibilityAndDeathMarkersNeverAnswer) {
    gwtest::ShellWorld world;
    Layers fx(world);
    auto standard = fx.make(PathNode::STANDARD, 7);
    auto death = fx.make(PathNode::IS_FAIL, 15);
    // Both nodes were made at the same spot, so this one moves away to be hit on its own.
    death->container()->setX(600);
    standard->setVisible(true);
    death->setVisible(true);
    // Even an explicit request for taps leaves a death marker silent.
    death->eventsUp(true);
    fx.tap(300, 200);
    fx.tap(600, 200);
    EXPECT_EQ(fx.taps, (std::vector<std::string>{"NODECLICK:7"}));
    EXPECT_FALSE(death->tapsOn());

    standard->setVisible(false);
    EXPECT_FALSE(standard->tapsOn());
    // Showing the container directly bypasses the node's own setVisible(), so the tap can land but
    // finds no listener.
    standard->container()->setVisible(true);  // even where it would be hit
    fx.tap(300, 200);
    EXPECT_EQ(fx.taps.size(), 1u);
    standard->setVisible(true);
    standard->eventsUp(true);  // twice on still reports once
    fx.tap(300, 200);
    EXPECT_EQ(fx.taps, (std::vector<std::string>{"NODECLICK:7", "NODECLICK:7"}));
}

TEST(MapLine, VisibleReadsWhatWasLastWritten) {
    gwtest::ShellWorld world;
    Layers fx(world);
    auto a = fx.make(PathNode::STANDARD, 1);
    auto b = fx.make(PathNode::STANDARD, 2);
    // Only the field changes, as the node is already painted. The line's length of 200 below shows
    // that it is drawn from the nodes' fields.
    b->x = 500;
    rt::Sprite lines;
    orv::PathLine line(&lines, a.get(), b.get());
    EXPECT_FALSE(line.visible());
    line.paint(43);
    ASSERT_EQ(lines.numChildren(), 1);
    // Painting adds the shape hidden; setVisible() then changes both the line's answer and the
    // shape.
    EXPECT_FALSE(lines.getChildAt(0)->visible());
    EXPECT_TRUE(lines.getChildAt(0)->cacheAsBitmap());
    line.setVisible(true);
    EXPECT_TRUE(line.visible());
    EXPECT_TRUE(lines.getChildAt(0)->visible());
    // 43 thick from (300, 200) to (500, 200), widened by half the thickness.
    const rt::Rect box = lines.getChildAt(0)->getBounds(nullptr);
    // Half of 43 is added at each end: 21.5 + 200 + 21.5 = 243.
    EXPECT_NEAR(box.width, 200 + 43, 1e-9);
    EXPECT_NEAR(box.height, 43, 1e-9);
}

}  // namespace
