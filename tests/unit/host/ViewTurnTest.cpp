#include "runtime/host/sdl/ViewTurn.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewTurn, TheViewFollowsTheDevicePose) {
    EXPECT_EQ(rt::viewQuarterTurns(*rt::poseReading("default")), 0);
    EXPECT_EQ(rt::viewQuarterTurns(*rt::poseReading("rotatedLeft")), 3);  // right side up: turned anticlockwise
    EXPECT_EQ(rt::viewQuarterTurns(*rt::poseReading("rotatedRight")), 1);
    EXPECT_EQ(rt::viewQuarterTurns(*rt::poseReading("upsideDown")), 2);
    EXPECT_EQ(rt::viewQuarterTurns(*rt::poseReading("flat")), 0);
    EXPECT_EQ(rt::viewQuarterTurns({0.3, 0.2, 0.9}), 0);  // tilted a little: still upright
}

TEST(ViewTurn, ViewPointsMapBackOntoTheScreen) {
    // A 100 x 200 portrait screen. Upright the view is the screen.
    EXPECT_EQ(rt::viewToScreen({10, 20}, 100, 200, 0), (rt::Point{10, 20}));
    int w = 0, h = 0;
    rt::turnedViewSize(100, 200, 1, w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    // Turned a quarter clockwise, the screen's top-left corner is at the view's top-right.
    EXPECT_EQ(rt::viewToScreen({200, 0}, 100, 200, 1), (rt::Point{0, 0}));
    EXPECT_EQ(rt::viewToScreen({0, 0}, 100, 200, 1), (rt::Point{0, 200}));
    // Turned the other way, it is at the bottom-left.
    EXPECT_EQ(rt::viewToScreen({0, 100}, 100, 200, 3), (rt::Point{0, 0}));
    EXPECT_EQ(rt::viewToScreen({0, 0}, 100, 200, 2), (rt::Point{100, 200}));
    EXPECT_EQ(rt::viewToScreen({100, 50}, 100, 200, 3), (rt::Point{50, 100}));  // the centre stays
}

}  // namespace
