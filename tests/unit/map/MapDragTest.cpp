// Dragging the strip on either side: the one-second lag, both ends and the scroll limit;
// touches on the menu never drag.
#include <gtest/gtest.h>

#include "ShellWorld.h"
#include "pages/PageMapBook.h"
#include "runtime/device/Accelerometer.h"

namespace {

// On its side at page 14: the strip rests at 1440 - 2240 = -800, which is also the limit.
pages::PageMapBook& mapOnItsSide(gwtest::ShellWorld& world, const char* pose) {
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106, 3, 4, 5, 7, 9, 11, 14});
    world.start();
    world.settle();
    rt::setAccelerationReading(*rt::poseReading(pose));
    world.frames(60);
    world.settle();
    EXPECT_EQ(world.shell().mode, "map");
    return *world.shell().mapBook;
}

// A drag along the screen's long side at screen x 540, one move a frame.
void dragAlong(gwtest::ShellWorld& world, double fromY, double toY, int moves = 10) {
    world.stage().touchDown(540, fromY);
    for (int i = 1; i <= moves; ++i) {
        world.stage().touchMove(540, fromY + (toY - fromY) * i / moves);
        world.frames(1);
    }
    world.stage().touchUp(540, toY);
}

struct DragCase {
    const char* pose;
    double fromY, toY;
    double after;  // where the strip ends up
};

class MapDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(MapDrag, EndsWhereTheRulesSay) {
    gwtest::ShellWorld world;
    auto& map = mapOnItsSide(world, GetParam().pose);
    ASSERT_DOUBLE_EQ(map.mapPathContainer->x(), -800);
    ASSERT_DOUBLE_EQ(map.MaxXNode, -800);
    dragAlong(world, GetParam().fromY, GetParam().toY);
    world.frames(31);
    EXPECT_DOUBLE_EQ(map.mapPathContainer->x(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, MapDrag,
    ::testing::Values(
        // On the left side the map's x runs down the screen: a finger moving down pulls
        // the strip towards its left end, which stops at 0.
        DragCase{"rotatedLeft", 600, 1800, 0}, DragCase{"rotatedLeft", 600, 900, -500},
        // Moving up would take the furthest node past three menu widths: ignored.
        DragCase{"rotatedLeft", 1800, 600, -800},
        // On the right side the other way round.
        DragCase{"rotatedRight", 1300, 100, 0}, DragCase{"rotatedRight", 1300, 1000, -500},
        DragCase{"rotatedRight", 100, 1300, -800}));

TEST(MapDragLag, TheStripFollowsTheFingerOverOneSecond) {
    gwtest::ShellWorld world;
    auto& map = mapOnItsSide(world, "rotatedLeft");
    world.stage().touchDown(540, 600);
    world.stage().touchMove(540, 900);
    world.frames(15);
    const double halfway = map.mapPathContainer->x();
    EXPECT_GT(halfway, -800);
    EXPECT_LT(halfway, -500);
    world.frames(15);
    EXPECT_DOUBLE_EQ(map.mapPathContainer->x(), -500);
    world.stage().touchUp(540, 900);
    // After the release, moves over the strip no longer drag.
    world.stage().touchMove(540, 1500);
    world.frames(31);
    EXPECT_DOUBLE_EQ(map.mapPathContainer->x(), -500);
}

TEST(MapDragLag, TouchesOnTheMenuAndTheLabelNeverDrag) {
    gwtest::ShellWorld world;
    auto& map = mapOnItsSide(world, "rotatedLeft");
    // The menu column is the first 480 map pixels: screen y below 480 on this side.
    dragAlong(world, 100, 400);
    // The label lies near the bottom of the map: screen x = 1080 - map y.
    const double labelX = 1080 - (map.progressInfo->y() + map.progressInfo->height() / 2);
    const double labelY = map.progressInfo->x() + map.progressInfo->width() / 2;
    world.stage().touchDown(labelX, labelY);
    world.stage().touchMove(labelX, labelY + 300);
    world.frames(1);
    world.stage().touchUp(labelX, labelY + 300);
    world.frames(31);
    EXPECT_DOUBLE_EQ(map.mapPathContainer->x(), -800);
}

}  // namespace
