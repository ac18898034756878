#include "SampleScene.h"

#include <gtest/gtest.h>

#include <sstream>

#include "runtime/host/AppRunner.h"
#include "runtime/host/headless/Robot.h"

namespace {

// The sample scene through the robot: its entrance tween, a ripple per touch, and a
// candle flickering on an endless timer that does not keep `settle` waiting.
TEST(SampleScene, EntersRipplesAndSettles) {
    rt::HostOptions options;
    options.width = 540;
    options.height = 960;
    options.headless = true;
    rt::AppRunner runner(&hosttest::makeSampleScene, options, rt::makeNullSoundSystem("."));
    runner.start();
    std::ostringstream out;
    rt::Robot(runner, out).run(rt::parseRobotScript("frames 10\nstate\ntap 270 480\nstate\nsettle\nstate\n"));
    std::istringstream lines(out.str());
    std::string line;
    std::vector<rt::Json> states;
    while (std::getline(lines, line)) states.push_back(rt::Json::parse(line));
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["scene"], "sample");
    EXPECT_EQ(states[0]["entered"], false);
    EXPECT_EQ(states[1]["touches"], 1);
    EXPECT_EQ(states[1]["ripples"], 1);
    // The entrance (0.2 s delay + 1.5 s) ends at frame 51, after the ripple (0.8 s).
    EXPECT_EQ(states[2]["frame"], 51);
    EXPECT_EQ(states[2]["entered"], true);
    EXPECT_EQ(states[2]["ripples"], 0);
    EXPECT_EQ(runner.stage().numChildren(), 5);  // sky, moon, window, candle, flame: the ripple is gone
}

}  // namespace
