/*
 * Checks the placement, clipping and sizing helpers on small display trees built by hand, with
 * results worked out on paper. Each helper changes the object it is given, so the tests read
 * position, rotation, clip or size back from that object. Angles go in as radians and come back
 * from the object as degrees.
 */
#include "orv/GeomUtils.h"

#include <gtest/gtest.h>

#include "runtime/display/Sprite.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(GeomUtils, RotateAroundWithNoAngleOnlyMoves) {
    auto parent = rt::make<rt::Sprite>();
    auto obj = rt::make<rt::Shape>();
    parent->addChild(obj);
    // With no turn the pivot cancels out: pivot + move - pivot leaves (12, 34). The same object is
    // used for each pivot, so this also shows that a call sets the position and does not add to
    // the last one.
    for (rt::Point pivot : {rt::Point{0, 0}, rt::Point{0, 1920}, rt::Point{300, -40}}) {
        orv::GeomUtils::rotateAround(obj.get(), pivot.x, pivot.y, 0, 12, 34);
        EXPECT_NEAR(obj->x(), 12, 1e-9);
        EXPECT_NEAR(obj->y(), 34, 1e-9);
        EXPECT_DOUBLE_EQ(obj->rotation(), 0);
    }
}

TEST(GeomUtils, RotateAroundQuarterTurnPutsTheCornerOnThePoint) {
    auto parent = rt::make<rt::Sprite>();
    auto obj = rt::make<rt::Shape>();
    parent->addChild(obj);
    // A quarter turn takes the pivot (0, 1920) to (-1920, 0). The position is pivot + move -
    // turned pivot: x = 0 - 540 + 1920 = 1380, and y = 1920 + (1632 - 1920) - 0 = 1632.
    const double DY = 1920, x = -540, y = 1632;
    orv::GeomUtils::rotateAround(obj.get(), 0, DY, kPi / 2, x, y - DY);
    EXPECT_NEAR(obj->x(), x + DY, 1e-9);
    EXPECT_NEAR(obj->y(), y, 1e-9);
    EXPECT_DOUBLE_EQ(obj->rotation(), 90);
}

TEST(GeomUtils, RotateAroundAParentPlacedOnThePivot) {
    auto grand = rt::make<rt::Sprite>();
    auto parent = rt::make<rt::Sprite>();
    auto obj = rt::make<rt::Shape>();
    grand->addChild(parent);
    parent->addChild(obj);
    // The parent's origin lies on the pivot, so the pivot is (0, 0) inside it and no angle can
    // shift it. What remains is pivot + move, (105, 47), for every angle.
    parent->setPosition(100, 40);
    for (double r : {0.0, 0.7, 2.0, -1.2}) {
        orv::GeomUtils::rotateAround(obj.get(), 100, 40, r, 5, 7);
        EXPECT_NEAR(obj->x(), 105, 1e-9);
        EXPECT_NEAR(obj->y(), 47, 1e-9);
    }
}

TEST(GeomUtils, ApplyMaskSetsReplacesAndRemovesTheClip) {
    auto obj = rt::make<rt::Sprite>();
    std::vector<rt::Point> tri{{0, 0}, {10, 0}, {0, 10}};
    orv::GeomUtils::applyMask(obj.get(), &tri);
    ASSERT_TRUE(obj->hasClipPolygon());
    EXPECT_EQ(obj->clipPolygon(), tri);
    orv::GeomUtils::applyMask(obj.get(), nullptr);
    EXPECT_FALSE(obj->hasClipPolygon());
    EXPECT_EQ(obj->clipObject(), nullptr);
    orv::GeomUtils::applyMask(nullptr, &tri);  // ignored
}

TEST(GeomUtils, SeNewDimensionKeepsTheOnScreenAspect) {
    auto obj = rt::make<rt::Shape>();
    obj->graphics().beginFill(0);
    obj->graphics().drawRect(0, 0, 200, 100);
    // A size of 0 is worked out from the other one. The shape is 2:1 and the factor 0.5 will halve
    // its width on screen, so height 100 needs width 100 * 2 / 0.5 = 400; below, width 300 gives
    // height 300 * 0.5 / 2 = 75.
    orv::GeomUtils::seNewDimension(obj.get(), 0, 100, 0.5);
    EXPECT_NEAR(obj->width(), 400, 1e-9);
    EXPECT_NEAR(obj->height(), 100, 1e-9);

    auto other = rt::make<rt::Shape>();
    other->graphics().beginFill(0);
    other->graphics().drawRect(0, 0, 200, 100);
    orv::GeomUtils::seNewDimension(other.get(), 300, 0, 0.5);
    EXPECT_NEAR(other->width(), 300, 1e-9);
    EXPECT_NEAR(other->height(), 75, 1e-9);
}

}  // namespace
