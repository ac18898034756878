/*
 * Drives a whole runner with a fake app and no window, and judges it by the order of notes in one
 * shared log. The app writes "start" and "stop" there, while the tests add their own notes from
 * listeners, jobs and timers. The clock and the async queue are reached through global accessors
 * that the runner redirects while it lives, so the last test compares addresses during and after
 * its life.
 */
#include "runtime/host/AppRunner.h"

#include <gtest/gtest.h>

#include "FakeApp.h"
#include "runtime/tween/Timer.h"

namespace {

using hosttest::FakeApp;

struct Runner : ::testing::Test {
    std::vector<std::string> log;
    rt::HostOptions options;
    Runner() {
        FakeApp::log = &log;
        options.width = 100;
        options.height = 200;
        options.headless = true;
    }
    // Runners are locals of the test bodies, so they have ended, and noted "stop", before the log
    // is taken away here.
    ~Runner() override { FakeApp::log = nullptr; }
};

TEST_F(Runner, AFrameDrainsThenTakesInputThenEntersThenAdvancesTheClock) {
    rt::AppRunner runner(&hosttest::makeFakeApp, options, rt::makeNullSoundSystem("."));
    runner.start();
    // The outer function is the work; the one it returns is the completion, which runs when a
    // frame drains the queue.
    runner.queue().run([this] { return [this] { log.push_back("async"); }; });
    runner.stage().addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) { log.push_back("enter"); });
    rt::tweens().delayedCall(0, [this] { log.push_back("tween"); });
    // 0.01 s is shorter than the one frame of 1/30 s below, so the timer fires within it; the
    // tween with delay 0 still waits for the clock to advance.
    rt::Timer timer(0.01, 1);
    timer.onTimer = [this] { log.push_back("timer"); };
    timer.start();
    EXPECT_TRUE(runner.busy());
    runner.frame(1.0 / 30, [this] { log.push_back("input"); });
    EXPECT_EQ(log, (std::vector<std::string>{"start", "async", "input", "enter", "tween", "timer"}));
    EXPECT_EQ(runner.frameNumber(), 1u);
    EXPECT_FALSE(runner.busy());
}

TEST_F(Runner, RelaunchStartsAFreshAppWithNothingOfTheOldOneLeft) {
    rt::AppRunner runner(&hosttest::makeFakeApp, options, rt::makeNullSoundSystem("."));
    runner.start();
    runner.stage().addChild(rt::make<rt::Sprite>());
    bool oldTween = false, oldLoad = false;
    rt::tweens().delayedCall(1, [&] { oldTween = true; });
    rt::asyncQueue().run([&] { return [&] { oldLoad = true; }; });
    runner.relaunch();
    EXPECT_EQ(runner.stage().numChildren(), 0);
    EXPECT_FALSE(runner.busy());
    // 60 frames of 1/30 s make 2 s, well past the old tween's 1 s, so it would have fired had it
    // survived.
    for (int i = 0; i < 60; ++i) runner.frame(1.0 / 30);
    EXPECT_FALSE(oldTween);
    EXPECT_FALSE(oldLoad);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop", "start"}));
}

TEST_F(Runner, InstallsItsClockAndQueueAndTakesThemAway) {
    rt::Tweener* installed = nullptr;
    rt::AsyncQueue* queue = nullptr;
    {
        rt::AppRunner runner(&hosttest::makeFakeApp, options, rt::makeNullSoundSystem("."));
        runner.start();
        installed = &rt::tweens();
        queue = &rt::asyncQueue();
        EXPECT_EQ(queue, &runner.queue());
    }
    // The runner is gone, so the saved pointers are only compared, not followed.
    EXPECT_NE(&rt::tweens(), installed);
    EXPECT_NE(&rt::asyncQueue(), queue);
    EXPECT_EQ(log.back(), "stop");
}

}  // namespace
