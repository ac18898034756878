// Tilting between the book and the map behind the black curtain.
#include <gtest/gtest.h>

#include "ShellWorld.h"
#include "runtime/device/Accelerometer.h"

namespace {

struct Frame {
    std::string mode;
    bool curtainVisible;
    double curtainAlpha;
};

// Tilts to `pose`, then records the shell frame by frame from the first frame that
// reads it until the curtain has gone again.
std::vector<Frame> tiltAndWatch(gwtest::ShellWorld& world, const char* pose) {
    ORVENG& shell = world.shell();
    rt::setAccelerationReading(*rt::poseReading(pose));
    const std::string before = shell.device->deviceOrientation;
    for (int i = 0; i < 20 && shell.device->deviceOrientation == before; ++i) world.frames(1);
    std::vector<Frame> seen;
    for (int i = 0; i < 120; ++i) {
        seen.push_back({shell.mode, shell.cortina->visible(), shell.cortina->alpha()});
        if (i > 0 && !shell.cortina->visible()) break;
        world.frames(1);
    }
    return seen;
}

int firstFrameInMode(const std::vector<Frame>& frames, const std::string& mode) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].mode == mode) return static_cast<int>(i);
    }
    return -1;
}

TEST(ShellModes, OnItsSideTheMapComesBehindASecondOfCurtainAndUprightTheBook) {
    gwtest::ShellWorld world;
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106, 3, 4});
    world.start();
    rt::setAccelerationReading(*rt::poseReading("default"));
    world.settle();
    ORVENG& shell = world.shell();
    ASSERT_EQ(shell.mode, "book");
    ASSERT_FALSE(shell.device->locked());

    auto frames = tiltAndWatch(world, "rotatedLeft");
    ASSERT_GE(frames.size(), 2u);
    EXPECT_TRUE(frames[0].curtainVisible);
    EXPECT_LT(frames[0].curtainAlpha, 0.1);
    // 30 frames of fading in, the switch when it is black, then out over a second after half a second.
    const int switched = firstFrameInMode(frames, "map");
    EXPECT_EQ(switched, 30);
    ASSERT_GT(switched, 0);
    EXPECT_DOUBLE_EQ(frames[static_cast<std::size_t>(switched)].curtainAlpha, 1.0);
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(switched + 46));
    EXPECT_FALSE(frames.back().curtainVisible);
    EXPECT_EQ(shell.mode, "map");
    EXPECT_TRUE(shell.mapContainer->visible());
    EXPECT_FALSE(shell.bookContainer->visible());
    EXPECT_FALSE(shell.bookContainerOverPager->visible());
    EXPECT_DOUBLE_EQ(rt::sounds().masterVolume(), 0.25);
    EXPECT_DOUBLE_EQ(shell.stageContainer->rotation(), 90);
    EXPECT_FALSE(shell.pathInfo->currentPage->playing);

    frames = tiltAndWatch(world, "default");
    EXPECT_EQ(firstFrameInMode(frames, "book"), 30);
    EXPECT_FALSE(frames.back().curtainVisible);
    EXPECT_FALSE(shell.mapContainer->visible());
    EXPECT_TRUE(shell.bookContainer->visible());
    EXPECT_DOUBLE_EQ(rt::sounds().masterVolume(), 1.0);
    EXPECT_DOUBLE_EQ(shell.stageContainer->rotation(), 0);
    EXPECT_TRUE(shell.pathInfo->currentPage->playing);
}

}  // namespace
