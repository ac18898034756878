/*
 * Drives rt::Timer through the shared rt::advanceTimers, which moves the started timers on by a
 * given number of seconds. The tests cover how ticks are counted over short and long frames, what
 * stop and reset do to time already counted, and what happens when a callback destroys a timer
 * while ticks are being handed out.
 */
#include "runtime/tween/Timer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double kFrame = 1.0 / 30;

TEST(Timer, TicksEveryDelayWhileRunning) {
    rt::Timer t(0.1);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    rt::advanceTimers(1);  // not started: nothing
    EXPECT_EQ(ticks, 0);
    t.start();
    for (int i = 0; i < 3; ++i) rt::advanceTimers(kFrame);  // 0.1 s of frames lands on the tick
    EXPECT_EQ(ticks, 1);
    for (int i = 0; i < 27; ++i) rt::advanceTimers(kFrame);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(t.currentCount(), 10);
    EXPECT_FALSE(rt::timersPending());  // endless timers never settle
    t.stop();
    rt::advanceTimers(1);
    EXPECT_EQ(ticks, 10);
}

TEST(Timer, LongFrameGivesEveryTickAndCountedTimerCompletes) {
    rt::Timer t(0.25, 3);
    int ticks = 0, completions = 0;
    t.onTimer = [&] { ++ticks; };
    // The inner check proves the order: the third tick is delivered before the completion.
    t.onComplete = [&] { ++completions; EXPECT_EQ(ticks, 3); };
    t.start();
    EXPECT_TRUE(rt::timersPending());
    // 0.6 s holds the ticks due at 0.25 and 0.5; the next call has time for many more, but the
    // count of 3 caps them.
    rt::advanceTimers(0.6);
    EXPECT_EQ(ticks, 2);
    rt::advanceTimers(5);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.running());
    EXPECT_FALSE(rt::timersPending());
    t.start();  // finished: stays finished until reset
    rt::advanceTimers(1);
    EXPECT_EQ(ticks, 3);
}

TEST(Timer, StopKeepsCountedTimeResetForgetsIt) {
    rt::Timer t(0.3);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.start();
    rt::advanceTimers(0.2);
    t.stop();
    t.start();
    rt::advanceTimers(0.1);
    EXPECT_EQ(ticks, 1);
    // Without the reset these 0.2 s would join the later 0.2 s and pass the 0.3 s delay, giving a
    // second tick.
    rt::advanceTimers(0.2);
    t.reset();
    EXPECT_EQ(t.currentCount(), 0);
    t.start();
    rt::advanceTimers(0.2);
    EXPECT_EQ(ticks, 1);
}

TEST(Timer, MayBeDestroyedFromItsOwnCallback) {
    auto t = std::make_unique<rt::Timer>(0.1);
    int ticks = 0;
    // Counting comes before the reset, since destroying the timer can take the running closure and
    // its captures with it.
    t->onTimer = [&] { ++ticks; t.reset(); };
    t->start();
    rt::advanceTimers(1);  // ten ticks are due; the first destroys it
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(t, nullptr);
}

TEST(Timer, OneTimerDestroyingAnotherInTheSameFrame) {
    rt::Timer killer(0.1);  // registered first, so it ticks first
    auto victim = std::make_unique<rt::Timer>(0.1);
    int victimTicks = 0;
    killer.onTimer = [&] { victim.reset(); };
    victim->onTimer = [&] { ++victimTicks; };
    killer.start();
    victim->start();
    rt::advanceTimers(0.1);
    EXPECT_EQ(victimTicks, 0);
}

TEST(Timer, ZeroDelayTicksOncePerFrame) {
    rt::Timer t(0);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.start();
    rt::advanceTimers(kFrame);
    rt::advanceTimers(kFrame);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
