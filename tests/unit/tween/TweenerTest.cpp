/*
 * Exercises rt::Tweener by moving its clock by hand and looking at the animated values and at a
 * log of the callbacks that ran. The fixture's tweener is called directly, while the last two
 * tests install one with rt::setTweens, and the display test reaches it through rt::tweenTo.
 * Between them they fix when a tween starts, steps and completes, what killing it or losing its
 * owner does, and which changes a callback may make during an advance.
 */
#include "runtime/tween/Tweener.h"

#include "runtime/display/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 30;

// The log gets "s" for a start and "c" for a completion, and tests add letters of their own for
// delayed calls, so one string shows both which callbacks ran and in what order.
struct Tweens : ::testing::Test {
    rt::Tweener tw;
    double value = 0;
    std::string log;
    int target = 0;  // any stable address names the animated thing

    // Replaces the start and completion callbacks of the options passed in and keeps their other
    // settings.
    rt::TweenOptions logged(rt::TweenOptions o = {}) {
        o.onStart = [this] { log += "s"; };
        o.onComplete = [this] { log += "c"; };
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tw.advance(kFrame);
    }
};

TEST_F(Tweens, SecondsTweenEasesOutAndLandsOnItsFrame) {
    tw.to(&target, {}, 1.0, {rt::prop::value(&value, 100)}, logged());
    frames(15);
    // Quadratic out at half time is 1 - 0.5 * 0.5 = 0.75, hence 75 of 100.
    EXPECT_NEAR(value, 75, 1e-9);  // quadratic out by default: half the time, three quarters of the way
    EXPECT_EQ(log, "s");
    frames(14);
    EXPECT_LT(value, 100);
    EXPECT_EQ(log, "s");
    frames(1);  // thirty frames of 1/30 s sum to a hair under 1 s: still done now
    EXPECT_EQ(value, 100);
    EXPECT_EQ(log, "sc");
    EXPECT_FALSE(tw.pending());
}

TEST_F(Tweens, FramesTweenCountsFramesWhateverTheirLength) {
    rt::TweenOptions o = logged();
    o.useFrames = true;
    o.ease = rt::Ease::Linear;
    o.delay = 2;
    tw.to(&target, {}, 4, {rt::prop::value(&value, 8)}, o);
    // Each advance counts as one frame here, whether it is given 10 seconds or 0. The first two
    // use up the delay, and the four after them move the value by 2 each, from 0 to 8.
    tw.advance(10);
    EXPECT_EQ(log, "");
    tw.advance(0.001);  // delay of two frames over: starts at its beginning
    EXPECT_EQ(log, "s");
    EXPECT_EQ(value, 0);
    tw.advance(0.5);
    EXPECT_DOUBLE_EQ(value, 2);
    tw.advance(0);
    tw.advance(0);
    tw.advance(0);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(log, "sc");
}

TEST_F(Tweens, DelayReadsTheStartValueWhenTheTweenStarts) {
    rt::TweenOptions o;
    o.delay = 0.5;
    o.ease = rt::Ease::Linear;
    tw.to(&target, {}, 0.5, {rt::prop::value(&value, 10)}, o);
    value = 6;  // changed during the delay: the tween runs from here
    frames(15);
    EXPECT_EQ(value, 6);
    frames(15);
    EXPECT_EQ(value, 10);
}

TEST_F(Tweens, ZeroDurationAndDelayCompletesInsideTheCall) {
    int updates = 0;
    rt::TweenOptions o = logged();
    o.onUpdate = [&] { ++updates; };
    for (bool useFrames : {false, true}) {
        log.clear();
        value = 0;
        o.useFrames = useFrames;
        tw.to(&target, {}, 0, {rt::prop::value(&value, 5)}, o);
        EXPECT_EQ(value, 5);
        EXPECT_EQ(log, "sc");
        EXPECT_FALSE(tw.pending());
    }
    // One update for each pass of the loop: a tween that completes at once still reports its
    // update.
    EXPECT_EQ(updates, 2);
}

TEST_F(Tweens, ZeroDurationWithADelayCompletesWhenTheDelayEnds) {
    rt::TweenOptions o = logged();
    o.delay = 0.1;
    tw.to(&target, {}, 0, {rt::prop::value(&value, 5)}, o);
    frames(2);
    EXPECT_EQ(log, "");
    frames(1);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(log, "sc");
}

TEST_F(Tweens, KillTweensOfEndsOnlyThatTargetsTweensAndCalls) {
    int other = 0;
    double otherValue = 0;
    tw.to(&target, {}, 1, {rt::prop::value(&value, 10)}, logged());
    // The last argument ties the call to the target, which is how killTweensOf finds it.
    tw.delayedCall(0.5, [&] { log += "d"; }, {}, &target);
    tw.to(&other, {}, 1, {rt::prop::value(&otherValue, 10)});
    frames(3);
    const double stopped = value;
    EXPECT_TRUE(tw.isTweening(&target));
    tw.killTweensOf(&target);
    EXPECT_FALSE(tw.isTweening(&target));
    EXPECT_TRUE(tw.isTweening(&other));
    // Long enough for the second tween to finish and for the killed call to have come due, had it
    // survived.
    frames(30);
    EXPECT_EQ(value, stopped);
    EXPECT_EQ(log, "s");
    EXPECT_EQ(otherValue, 10);
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEndAndRunsCompletions) {
    tw.to(&target, {}, 1, {rt::prop::value(&value, 10)}, logged());
    tw.delayedCall(0.5, [&] { log += "d"; }, {}, &target);
    tw.killTweensOf(&target, true);
    EXPECT_EQ(value, 10);
    // Completing a tween that has not yet had a frame still runs its start action first. The
    // delayed call runs early, after the tween that was added before it.
    EXPECT_EQ(log, "scd");
    EXPECT_FALSE(tw.pending());
}

TEST_F(Tweens, KillOneById) {
    const auto id = tw.to(&target, {}, 1, {rt::prop::value(&value, 10)});
    tw.delayedCall(0.1, [&] { log += "d"; }, {}, &target);
    // Killing by id leaves the delayed call on the same target alone, and the value never leaves 0
    // because no frame has run.
    tw.kill(id);
    frames(30);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(log, "d");
}

TEST_F(Tweens, DelayedCallsInSecondsAndFrames) {
    tw.delayedCall(0, [&] { log += "0"; });
    tw.delayedCall(0.1, [&] { log += "s"; });
    // The final true makes the 2 a count of frames, so this call comes one frame before the 0.1 s
    // one, which needs three.
    tw.delayedCall(2, [&] { log += "f"; }, {}, nullptr, true);
    EXPECT_EQ(log, "");  // even a zero delay waits for the next frame
    frames(1);
    EXPECT_EQ(log, "0");
    frames(1);
    EXPECT_EQ(log, "0f");
    frames(1);
    EXPECT_EQ(log, "0fs");
    EXPECT_FALSE(tw.pending());
}

TEST_F(Tweens, ExpiredLifetimeDropsTheTweenSilently) {
    auto owner = std::make_shared<int>(0);
    tw.to(&target, owner, 1, {rt::prop::value(&value, 10)}, logged());
    tw.delayedCall(0.1, [&] { log += "d"; }, owner);
    // Two frames are about 0.067 s, so the tween has started but the 0.1 s call is not yet due
    // when the owner goes.
    frames(2);
    owner.reset();
    // Asked before any further advance: the expired owner alone is enough to make the tweener
    // idle.
    EXPECT_FALSE(tw.pending());
    frames(30);
    EXPECT_EQ(log, "s");
    EXPECT_LT(value, 10);
}

TEST_F(Tweens, ActionsMayScheduleAndKillDuringAdvance) {
    // A chained tween added by a completion starts on the next frame, not inside this one.
    rt::TweenOptions chain;
    chain.onComplete = [&] { tw.to(&target, {}, 2 * kFrame, {rt::prop::value(&value, 0)}, {}); };
    tw.to(&target, {}, kFrame, {rt::prop::value(&value, 10)}, chain);

    // A start action kills a tween later in the same frame: that one never steps.
    int victim = 0;
    double victimValue = 0;
    rt::TweenOptions killer;
    killer.onStart = [&] { tw.killTweensOf(&victim); };
    int self = 0;
    tw.to(&self, {}, 1, {}, killer);
    // Has to be added after the killer, as the test relies on tweens stepping in the order they
    // were added.
    tw.to(&victim, {}, 1, {rt::prop::value(&victimValue, 1)}, {});

    // An update action kills its own tween: it never completes.
    int suicidal = 0;
    rt::TweenOptions quits = logged();
    quits.onUpdate = [&] { tw.killTweensOf(&suicidal); };
    // One frame long, so it would complete in the very frame in which its update kills it; the log
    // then holds "s" without a "c".
    tw.to(&suicidal, {}, kFrame, {}, quits);

    frames(1);
    // Exactly 10 shows that the chained tween has not stepped yet; it takes the two frames that
    // follow to bring the value back to 0.
    EXPECT_EQ(value, 10);
    EXPECT_EQ(victimValue, 0);
    EXPECT_EQ(log, "s");
    EXPECT_TRUE(tw.isTweening(&target));
    frames(2);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(tw.isTweening(&target));
    EXPECT_FALSE(tw.isTweening(&victim));
}

TEST_F(Tweens, ClockCountsAdvancedSeconds) {
    frames(3);
    tw.advance(0.5);
    EXPECT_NEAR(tw.now(), 0.6, 1e-12);
}

TEST(TweenerInstall, TweensIsTheInstalledTweener) {
    rt::Tweener mine;
    rt::setTweens(&mine);
    EXPECT_EQ(&rt::tweens(), &mine);
    // Uninstalls the tweener before it goes out of scope. rt::tweens() still returns a reference
    // afterwards, to some other tweener.
    rt::setTweens(nullptr);
    EXPECT_NE(&rt::tweens(), &mine);
}

}  // namespace

namespace {

TEST(DisplayTweens, MoveADisplayObjectAndEndWithIt) {
    rt::Tweener tw;
    rt::setTweens(&tw);
    auto s = rt::make<rt::Sprite>();
    s->setPosition(10, 20);
    rt::TweenOptions o;
    o.ease = rt::Ease::Linear;
    bool completed = false;
    o.onComplete = [&] { completed = true; };
    // Goes to the installed tweener, with the sprite's own address as the target that isTweening
    // is asked about below.
    rt::tweenTo(s, 1, {rt::prop::x(s, 110), rt::prop::alpha(s, 0), rt::prop::rotation(s, 90)}, o);
    for (int i = 0; i < 15; ++i) tw.advance(kFrame);
    // Halfway from 10 to 110 is 60; alpha and rotation are likewise half done, and y, which was
    // not named, stays put.
    EXPECT_NEAR(s->x(), 60, 1e-9);
    EXPECT_NEAR(s->alpha(), 0.5, 1e-9);
    EXPECT_NEAR(s->rotation(), 45, 1e-9);
    EXPECT_EQ(s->y(), 20);
    EXPECT_TRUE(tw.isTweening(s.get()));
    s.reset();  // the object goes: its tween ends without a word
    // More than the half second that was left, so a surviving tween would have completed here.
    tw.advance(1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tw.pending());
    rt::setTweens(nullptr);
}

}  // namespace
