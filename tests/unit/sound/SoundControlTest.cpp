/*
 * Exercises the channel player without audio output: each test drives SoundControl on a
 * SoundWorld, whose null backend and tweener move on when frames() is called. One frame is 1/30 s,
 * so 15 frames are 500 ms, and volumes and positions can be worked out exactly. A channel's sound,
 * its playback handle and its playing flag change separately, so the tests check them one by one.
 * Finished playbacks are collected through the eventsSound callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SoundWorld.h"
#include "orv/SoundControl.h"

namespace {

using orv::SoundControl;
using soundtest::SoundWorld;

constexpr unsigned kCh = SoundControl::CHANNEL_SOUNDTRACK0;
const std::string kOld = "assets/sounds/ambient2.mp3";
const std::string kNew = "assets/sounds/ritmico.mp3";
constexpr double kMiedoMs = 1071.020;

// Quadratic ease-out, the tweener's default.
double quadOut(double s) { return 1 - (1 - s) * (1 - s); }

class SoundControlTest : public ::testing::Test {
protected:
    // Declared before sc, so the tweener and sound system are installed before SoundControl is
    // built and removed after it is destroyed.
    SoundWorld world;
    SoundControl sc;
    std::vector<unsigned> completed;

    void SetUp() override {
        sc.eventsSound = [this](unsigned ch) { completed.push_back(ch); };
    }
};

TEST_F(SoundControlTest, CrossFadeFadesTheOldSoundOutThenStartsTheNewOneAfterTheMargin) {
    auto old = sc.loadSoundAndPlay(kOld, kCh, true, true, 1);
    world.frames(3);
    auto oldHandle = sc.channels[kCh];

    auto returned = sc.loadSoundAndPlay(kNew, kCh, true, true, 0.8, 1, 1);
    EXPECT_EQ(returned, old);  // at once, the sound the channel holds now
    world.frames(15);
    // Half of the fade: quadOut(0.5) = 1 - 0.5 * 0.5 = 0.75, which leaves the old sound at 0.25.
    EXPECT_NEAR(oldHandle->volume(), 1 - quadOut(0.5), 1e-9);
    EXPECT_TRUE(sc.isPlaying(kCh));
    world.frames(15);  // 1 s: the fade is over and pauses the old playback
    EXPECT_FALSE(sc.isPlaying(kCh));
    EXPECT_FALSE(oldHandle->active());
    // 3 frames before the call and 30 during the fade make 1100 ms. Sounds advance ahead of the
    // tweener in each frame, so the last frame counts before the end of the fade pauses the
    // playback.
    EXPECT_NEAR(sc.positions[kCh], 100 + 1000, 1e-6);
    world.frames(2);  // 1.067 s: the channel still holds the old sound
    EXPECT_EQ(sc.getSound(kCh), old);

    world.frames(1);  // 1.1 s after the call
    ASSERT_NE(sc.getSound(kCh), old);
    EXPECT_EQ(sc.getSound(kCh)->url(), kNew);
    ASSERT_TRUE(sc.channels[kCh]);
    EXPECT_TRUE(sc.isPlaying(kCh));
    EXPECT_DOUBLE_EQ(sc.channels[kCh]->volume(), 0);
    // The tweener ran the load after the sounds had advanced in this frame, so the new playback
    // has not moved yet.
    EXPECT_NEAR(sc.channels[kCh]->position(), 0, 1e-6);
    world.frames(15);
    EXPECT_NEAR(sc.channels[kCh]->volume(), 0.8 * quadOut(0.5), 1e-9);
    world.frames(15);
    EXPECT_NEAR(sc.channels[kCh]->volume(), 0.8, 1e-9);
    EXPECT_NEAR(sc.channels[kCh]->position(), 1000, 1e-6);
}

TEST_F(SoundControlTest, WithTheFlagClearTheNewSoundStartsAtOnce) {
    auto old = sc.loadSoundAndPlay(kOld, kCh, true, true, 1);
    world.frames(3);
    // Pausing clears the playing flag, so the load below finds nothing to fade out although the
    // channel still holds a sound.
    sc.pause(kCh);
    sc.loadSoundAndPlay(kNew, kCh, true, false, 0.7, 0, 1);
    EXPECT_EQ(sc.getSound(kCh)->url(), kNew);
    EXPECT_TRUE(sc.isPlaying(kCh));
    EXPECT_DOUBLE_EQ(sc.channels[kCh]->volume(), 0.7);
    EXPECT_EQ(world.tweener().count(), 0u);  // neither a fade nor a delayed load
}

TEST_F(SoundControlTest, PlayIsIgnoredOnAPausedChannelAndResumeContinuesWhereItPaused) {
    sc.loadSoundAndPlay(kOld, kCh, true, true, 0.5);
    world.frames(15);
    sc.pause(kCh);
    auto paused = sc.channels[kCh];
    EXPECT_NEAR(sc.positions[kCh], 500, 1e-6);
    world.frames(10);
    sc.play(kCh, true, 1);
    // A paused channel keeps its handle, and play leaves such a channel as it is.
    EXPECT_EQ(sc.channels[kCh], paused);
    EXPECT_FALSE(sc.isPlaying(kCh));

    sc.resume(kCh, true, SoundControl::LOOP_FOREVER, 0.5);
    // Resume opens a new playback at the saved position, so a handle kept from before the pause is
    // stale.
    ASSERT_NE(sc.channels[kCh], paused);
    EXPECT_TRUE(sc.isPlaying(kCh));
    EXPECT_NEAR(sc.channels[kCh]->position(), 500, 1e-6);
    EXPECT_DOUBLE_EQ(sc.channels[kCh]->volume(), 0.5);
    world.frames(30 * 10);  // looped forever: no end
    EXPECT_TRUE(completed.empty());
}

TEST_F(SoundControlTest, ANonForcedResumePlaysTheRemainderOnceAtFullVolumeAndStaysPlaying) {
    sc.loadSoundAndPlay("assets/sounds/miedo.mp3", kCh, true, true, 0.4);
    world.frames(15);
    sc.pause(kCh);
    sc.resume(kCh);
    // A plain resume plays at 1; the 0.4 given at load time is not restored.
    EXPECT_DOUBLE_EQ(sc.channels[kCh]->volume(), 1);
    sc.resume(kCh);  // the flag is set: nothing
    // (1071.02 - 500) / 1000 * 30 = 17.13, cut to 17. After 17 frames the position is 1066.7 ms,
    // still short of the end; the 18th frame passes it.
    int framesLeft = static_cast<int>((kMiedoMs - 500) / 1000 * 30);
    world.frames(framesLeft);
    EXPECT_TRUE(completed.empty());
    world.frames(1);
    EXPECT_EQ(completed, std::vector<unsigned>{kCh});
    // Ended by itself: still marked as playing, with its handle.
    EXPECT_TRUE(sc.isPlaying(kCh));
    EXPECT_TRUE(sc.channels[kCh]);
    world.frames(60);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(SoundControlTest, FadesRunTogetherAndAnEmptyChannelFadesNothing) {
    EXPECT_FALSE(sc.fadeSound(kCh, 1, 0));
    sc.loadSoundAndPlay(kOld, kCh);  // loaded, not played
    EXPECT_FALSE(sc.fadeSound(kCh, 1, 0, true));
    EXPECT_EQ(world.tweener().count(), 0u);

    sc.play(kCh, true, 1);
    EXPECT_TRUE(sc.fadeSound(kCh, 1, 0, true));
    EXPECT_TRUE(sc.fadeSound(kCh, 2, 0.5));  // does not cancel the first
    world.frames(30);
    // The first one's end paused the channel; the second one steps on.
    EXPECT_FALSE(sc.isPlaying(kCh));
    // The second fade is half done: 1 - 0.5 * 0.75 = 0.625. Its value, not the 0 of the first
    // fade, is the one that remains.
    EXPECT_NEAR(sc.channels[kCh]->volume(), 1 - 0.5 * quadOut(0.5), 1e-9);
    world.frames(30);
    EXPECT_NEAR(sc.channels[kCh]->volume(), 0.5, 1e-9);
    EXPECT_EQ(world.tweener().count(), 0u);
}

TEST_F(SoundControlTest, StopResetAndTheGlobalStop) {
    auto sound = sc.loadSoundAndPlay(kOld, kCh, true, true);
    world.frames(5);
    sc._resetChannel(kCh);
    EXPECT_FALSE(sc.channels[kCh]);
    EXPECT_TRUE(sc.isPlaying(kCh));  // reset leaves the flag
    EXPECT_EQ(sc.getSound(kCh), sound);
    EXPECT_EQ(world.system().activeCount(), 0);

    sc.play(kCh, false, 1);
    sc.loadSoundAndPlay(kNew, 8, true, true);
    rt::stopAllSounds();  // the app-wide stop leaves the tables alone
    EXPECT_TRUE(sc.isPlaying(kCh));
    EXPECT_TRUE(sc.isPlaying(8));
    // Three seconds pass without a completion: a playback cut off by a stop does not report one.
    world.frames(90);
    EXPECT_TRUE(completed.empty());

    sc.stopAll();
    for (unsigned ch = 0; ch < sc.numSounds; ++ch) {
        EXPECT_FALSE(sc.isPlaying(ch));
        EXPECT_FALSE(sc.channels[ch]);
    }
    EXPECT_EQ(sc.getSound(kCh), sound);  // the sound stays on its channel
}

TEST_F(SoundControlTest, AKeptSoundObjectIsPlayedAgainAndBadChannelsAreIgnored) {
    auto kept = rt::openSound("assets/sounds/short.mp3");
    EXPECT_EQ(sc.loadSoundAndPlay(kept, 7, true), kept);
    world.frames(30);
    EXPECT_EQ(completed, std::vector<unsigned>{7});
    EXPECT_EQ(sc.loadSoundAndPlay(kept, 7, true), kept);
    EXPECT_TRUE(sc.channels[7]->active());

    // 11 is not a valid channel: the load returns null and the calls below must leave the flag
    // clear.
    EXPECT_EQ(sc.loadSoundAndPlay(kOld, 11, true), nullptr);
    sc.play(11);
    sc.pause(11);
    sc.resume(11, true);
    sc.stop(11);
    EXPECT_FALSE(sc.isPlaying(11));
    EXPECT_FALSE(sc.fadeSound(11, 1, 0));
}

TEST_F(SoundControlTest, DescribesEveryChannelThatHoldsASound) {
    sc.loadSoundAndPlay(kOld, 2, true, true, 0.6);
    sc.loadSoundAndPlay(kNew, 5);
    world.frames(15);
    // The global volume is reported on its own and does not scale a channel's figure, so channel 2
    // still reads 0.6. Channel 5 was loaded but not played, so it reports 0 for volume and
    // position.
    sc.globalSetVolume(0.25);
    rt::Json state;
    sc.describeState(state);
    EXPECT_EQ(state.dump(),
              R"({"sounds":[{"channel":2,"path":"assets/sounds/ambient2.mp3","playing":true,"volume":0.6,"positionMs":500},)"
              R"({"channel":5,"path":"assets/sounds/ritmico.mp3","playing":false,"volume":0.0,"positionMs":0}],"globalVolume":0.25})");
}

}  // namespace
