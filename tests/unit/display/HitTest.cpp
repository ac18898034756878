// Which object a touch lands on: transforms, clips and the touch switches.
#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"

using namespace rt;

namespace {
// The fill has alpha 0, which still takes hits, so a box is a plain touch area at the given place
// in its own coordinates.
SpritePtr box(double x, double y, double w, double h, const char* name) {
    auto s = make<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0, 0);
    s->graphics().drawRect(x, y, w, h);
    return s;
}
}  // namespace

TEST(HitTest, ThroughScaledAndRotatedParents) {
    Stage stage(1080, 1920);
    auto app = make<Sprite>();
    app->setScaleX(0.5);
    app->setX(270);
    auto turned = make<Sprite>();
    turned->setPosition(200, 100);
    turned->setRotation(90);
    auto target = box(0, 0, 100, 20, "target");  // after the turn: x 180..200, y 100..200 in app
    turned->addChild(target);
    app->addChild(turned);
    stage.addChild(app);
    // In the stage: x = 270 + 0.5 * (180..200) = 360..370.
    EXPECT_EQ(stage.hitTarget(365, 150), target.get());
    // Only x is scaled, so y stays 100 to 200 on the stage. The point at 372 misses on the right
    // and the one at y = 205 misses below.
    EXPECT_EQ(stage.hitTarget(372, 150), nullptr);
    EXPECT_EQ(stage.hitTarget(365, 205), nullptr);
    // hitTestPoint takes stage coordinates too: 361 is just inside the left edge at 360 and 359
    // just outside.
    EXPECT_TRUE(target->hitTestPoint(361, 101));
    EXPECT_FALSE(target->hitTestPoint(359, 101));
}

TEST(HitTest, TopmostVisibleChildWins) {
    Stage stage(100, 100);
    auto under = box(0, 0, 50, 50, "under"), over = box(0, 0, 50, 50, "over");
    stage.addChild(under);
    // The child added later lies on top.
    stage.addChild(over);
    EXPECT_EQ(stage.hitTarget(10, 10), over.get());
    over->setVisible(false);
    EXPECT_EQ(stage.hitTarget(10, 10), under.get());
    // The stage itself is not returned where no child is hit.
    EXPECT_EQ(stage.hitTarget(80, 80), nullptr);
}

TEST(HitTest, ALayerTakingNoTouchesLetsThemFallThroughButKeepsItsChildren) {
    Stage stage(100, 100);
    auto below = box(0, 0, 100, 100, "below");
    auto layer = box(0, 0, 100, 100, "layer");
    auto button = box(10, 10, 10, 10, "button");
    auto picture = make<Shape>();  // a drawing in the layer that is not a target itself
    picture->graphics().beginFill(0);
    picture->graphics().drawRect(50, 50, 20, 20);
    layer->addChild(button);
    layer->addChild(picture);
    stage.addChild(below);
    stage.addChild(layer);
    EXPECT_EQ(stage.hitTarget(60, 60), layer.get());  // the shape hands its hit to its container
    // This switches off the layer's own area and also the hits its shape passes up to it, but not
    // the button, which is a target in its own right.
    layer->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTarget(80, 80), below.get());
    EXPECT_EQ(stage.hitTarget(60, 60), below.get());
    EXPECT_EQ(stage.hitTarget(15, 15), button.get());
    // With both the button and the layer off, the touch reaches the box underneath.
    button->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTarget(15, 15), below.get());
}

TEST(HitTest, MouseChildrenOffMakesTheContainerTheTarget) {
    Stage stage(100, 100);
    auto group = make<Sprite>();
    auto inner = box(10, 10, 10, 10, "inner");
    group->addChild(inner);
    stage.addChild(group);
    // The group now takes its children's hits in its own name, but only where they are drawn: it
    // has no area of its own at (50, 50).
    group->setMouseChildren(false);
    EXPECT_EQ(stage.hitTarget(15, 15), group.get());
    EXPECT_EQ(stage.hitTarget(50, 50), nullptr);
    // With its children already off as targets, turning the group off as well leaves nothing to
    // take the touch.
    group->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTarget(15, 15), nullptr);
}

TEST(HitTest, BitmapsHitOnTheirRectangleAndTargetTheirContainer) {
    Stage stage(100, 100);
    auto holder = make<Sprite>();
    auto pic = make<Bitmap>(std::make_shared<BitmapData>(10, 10, true, 0));  // fully transparent still hits
    // The picture covers 30 to 40 on both axes, so 35 hits and 41 misses. As with a shape, the
    // target is the container.
    pic->setPosition(30, 30);
    holder->addChild(pic);
    stage.addChild(holder);
    EXPECT_EQ(stage.hitTarget(35, 35), holder.get());
    EXPECT_EQ(stage.hitTarget(41, 35), nullptr);
}

TEST(HitTest, PolygonClipInScreenCoordinatesUnderAScaledParent) {
    Stage stage(1080, 1920);
    auto app = make<Sprite>();
    app->setScaleX(0.8);
    app->setX(108);
    auto page = box(0, 0, 1080, 1920, "page");
    app->addChild(page);
    stage.addChild(app);
    // The right half of the screen, in screen pixels whatever the parent's squeeze.
    page->setClipPolygon({{540, 0}, {1080, 0}, {1080, 1920}, {540, 1920}});
    EXPECT_EQ(stage.hitTarget(600, 500), page.get());
    // The page covers x from 108 to 108 + 0.8 * 1080 = 972, so 530 lies on it and only the clip
    // turns the point away. Clearing the clip brings the hit back.
    EXPECT_EQ(stage.hitTarget(530, 500), nullptr);
    EXPECT_FALSE(page->hitTestPoint(530, 500));
    page->clearClip();
    EXPECT_EQ(stage.hitTarget(530, 500), page.get());
}

TEST(HitTest, MaskLimitsHitsAndIsNotATarget) {
    Stage stage(100, 100);
    auto content = box(0, 0, 100, 100, "content");
    auto mask = box(0, 0, 20, 20, "mask");
    stage.addChild(content);
    stage.addChild(mask);
    // The mask lies above the content, yet while in use it takes no touch: (10, 10) goes to the
    // content, and (50, 50), outside the mask, to nobody. Once released it is an ordinary box
    // again and wins as the topmost.
    content->setMask(mask);
    EXPECT_TRUE(mask->isMaskOfSomething());
    EXPECT_EQ(stage.hitTarget(10, 10), content.get());
    EXPECT_EQ(stage.hitTarget(50, 50), nullptr);
    content->setMask(nullptr);
    EXPECT_FALSE(mask->isMaskOfSomething());
    EXPECT_EQ(stage.hitTarget(10, 10), mask.get());
}

// A hidden container takes no touch unless it is to take them while hidden.
TEST(HitTest, AHiddenContainerIsFoundOnlyWhenTouchableWhileHidden) {
    Stage stage(200, 200);
    auto under = box(0, 0, 200, 200, "under");
    auto clip = make<Sprite>();
    auto part = box(50, 50, 40, 40, "part");
    clip->addChild(part);
    stage.addChild(under);
    stage.addChild(clip);
    // The clip draws nothing itself, so any hit on it would have to come from its part, which
    // covers 50 to 90 on both axes.
    clip->setVisible(false);
    EXPECT_EQ(stage.hitTarget(60, 60), under.get());
    // The part becomes reachable though nothing of the clip is shown. At (10, 10) there is no
    // part, so the touch still falls through.
    clip->setTouchableWhileHidden(true);
    EXPECT_EQ(stage.hitTarget(60, 60), part.get());
    EXPECT_EQ(stage.hitTarget(10, 10), under.get());
    part->setVisible(false);  // a hidden child inside it stays out of reach
    EXPECT_EQ(stage.hitTarget(60, 60), under.get());
}
