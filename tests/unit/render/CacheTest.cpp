// cacheAsBitmap: the cached picture looks like the live drawing and follows its changes.
#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

struct Scene {
    Stage stage{120, 120};
    SpritePtr layer = make<Sprite>();
    ShapePtr disc = make<Shape>();
    BitmapDataPtr pixels = std::make_shared<BitmapData>(10, 10, true, 0xFF0000FF);
    Scene() {
        disc->graphics().beginFill(0xFFCC00);
        disc->graphics().drawCircle(20, 20, 15);
        layer->addChild(disc);
        auto pic = make<Bitmap>(pixels);
        pic->setPosition(40, 5);
        layer->addChild(pic);
        layer->setPosition(30.25, 20.5);
        layer->setRotation(10);
        layer->setScale(1.5);
        stage.addChild(layer);
    }
    BitmapData draw() {
        BitmapData s(120, 120, false);
        render::renderStage(stage, s);
        return s;
    }
};

int largestDifference(const BitmapData& a, const BitmapData& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int sh = 0; sh < 32; sh += 8)
                worst = std::max(worst, std::abs(int((a.getPixel32(x, y) >> sh) & 255) -
                                                 int((b.getPixel32(x, y) >> sh) & 255)));
    return worst;
}

}  // namespace

TEST(CacheAsBitmap, LooksLikeTheLiveDrawing) {
    Scene live, cached;
    cached.layer->setCacheAsBitmap(true);
    // At a fractional place too: the picture is drawn at the object's exact place.
    EXPECT_LE(largestDifference(live.draw(), cached.draw()), 2);
}

TEST(CacheAsBitmap, EdgeMeetingTheScreensStaysWholeAtAFractionalPlace) {
    // A page 0.16 px off whole pixels, its right edge on the screen's: the cached
    // picture must cover the last column as the live drawing does.
    auto frame = [](bool cached) {
        Stage stage(120, 120);
        stage.setBackgroundColor(0x000000);
        auto page = make<Sprite>();
        auto paper = make<Shape>();
        paper->graphics().beginFill(0xE0D0B0);
        paper->graphics().drawRect(0, 0, 99.84, 120);
        page->addChild(paper);
        page->setPosition(20.16, 0);
        page->setCacheAsBitmap(cached);
        stage.addChild(page);
        BitmapData s(120, 120, false);
        render::renderStage(stage, s);
        return s;
    };
    const BitmapData live = frame(false), cached = frame(true);
    EXPECT_ARGB_NEAR(live.getPixel32(119, 60), 0xFFE0D0B0, 1);
    EXPECT_ARGB_NEAR(cached.getPixel32(119, 60), 0xFFE0D0B0, 1);
    EXPECT_ARGB_NEAR(cached.getPixel32(20, 60), live.getPixel32(20, 60), 2);  // the partly covered left column
    EXPECT_LE(largestDifference(live, cached), 2);
}

TEST(CacheAsBitmap, FollowsChangesOfChildrenPixelsAndPlacement) {
    Scene s;
    s.layer->setRotation(0);
    s.layer->setScale(1);
    s.layer->setPosition(30, 20);
    s.layer->setCacheAsBitmap(true);
    EXPECT_ARGB_NEAR(s.draw().getPixel32(75, 30), 0xFF0000FF, 0);  // the picture at 40+30, 5+20
    s.pixels->setPixel32(5, 5, 0xFF00FF00);  // pixels changed behind the tree's back
    EXPECT_ARGB_NEAR(s.draw().getPixel32(75, 30), 0xFF00FF00, 0);
    s.disc->setVisible(false);
    EXPECT_ARGB_NEAR(s.draw().getPixel32(50, 40), 0xFF000000, 0);
    s.layer->setX(0);  // moved: drawn at the new place
    const BitmapData moved = s.draw();
    EXPECT_ARGB_NEAR(moved.getPixel32(45, 30), 0xFF00FF00, 0);
    EXPECT_ARGB_NEAR(moved.getPixel32(75, 30), 0xFF000000, 0);
    s.layer->setAlpha(0.5);  // opacity applies to the cached picture
    EXPECT_ARGB_NEAR(s.draw().getPixel32(45, 30), 0xFF008000, 1);
}

TEST(CacheAsBitmap, ContentClippedInScreenCoordinatesStaysRightWhenMoved) {
    Scene s;
    s.layer->setRotation(0);
    s.layer->setScale(1);
    s.layer->setPosition(0, 0);
    s.layer->setCacheAsBitmap(true);
    s.disc->setClipPolygon({{0, 0}, {40, 0}, {40, 120}, {0, 120}});  // left of x = 40 on screen
    EXPECT_ARGB_NEAR(s.draw().getPixel32(30, 20), 0xFFFFCC00, 0);  // the whole disc: x 5..35
    s.layer->setX(15);  // the disc moves right to x 20..50, the clip stays
    const BitmapData moved = s.draw();
    EXPECT_ARGB_NEAR(moved.getPixel32(38, 20), 0xFFFFCC00, 0);
    EXPECT_ARGB_NEAR(moved.getPixel32(45, 20), 0xFF000000, 0);
}
