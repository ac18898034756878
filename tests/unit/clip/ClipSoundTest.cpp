// Frame sounds, their volumes down the tree, and releasing a load.
#include "ClipTestSupport.h"

namespace {

using cliptest::kBell;
using cliptest::kChime;
using cliptest::SampleClip;

TEST_F(SampleClip, FrameSoundsPlayWhenTheirFrameIsShown) {
    frames(1);
    ASSERT_EQ(sounds.of(kChime).size(), 1u);  // the chime sounds on its first frame
    EXPECT_DOUBLE_EQ(sounds.of(kChime)[0]->volume(), 1);
    frames(8);
    EXPECT_TRUE(sounds.of(kBell).empty());
    frames(1);  // the door shows its frame 10
    ASSERT_EQ(sounds.of(kBell).size(), 1u);
    EXPECT_DOUBLE_EQ(sounds.of(kBell)[0]->volume(), 0.5);  // the sound's own volume
    frames(20);
    EXPECT_EQ(sounds.of(kBell).size(), 2u);  // and again the next time round
    EXPECT_EQ(sounds.of(kChime).size(), 3u);
}

TEST_F(SampleClip, VolumeZeroOnAChildSilencesItsFrameSoundsOnly) {
    child("Anime")->setSoundVolume(0);
    frames(10);
    ASSERT_EQ(sounds.of(kBell).size(), 1u);
    ASSERT_EQ(sounds.of(kChime).size(), 1u);
    auto bell = sounds.of(kBell)[0];
    auto chime = sounds.of(kChime)[0];
    EXPECT_EQ(bell->volume(), 0);  // on the door, inside the silenced actor
    EXPECT_DOUBLE_EQ(chime->volume(), 1);  // elsewhere in the tree
    // Volumes multiply down the tree, and sounds already playing follow.
    child("Anime")->setSoundVolume(1);
    EXPECT_DOUBLE_EQ(bell->volume(), 0.5);
    clip->setSoundVolume(0.5);
    EXPECT_DOUBLE_EQ(bell->volume(), 0.25);
    EXPECT_DOUBLE_EQ(chime->volume(), 0.5);
    EXPECT_DOUBLE_EQ(child("Anime.Anime")->effectiveSoundVolume(), 0.5);
}

TEST_F(SampleClip, UnloadingStopsEveryTimelineAndSound) {
    int callbacks = 0;
    child("Anime.Anime")->setFrameCallback(12, [&](rt::MovieClip&) { ++callbacks; });
    frames(10);
    auto bell = sounds.of(kBell).at(0);
    ASSERT_TRUE(bell->active());
    clip->unloadAndStop();
    EXPECT_FALSE(bell->active());
    EXPECT_FALSE(sounds.of(kChime).at(0)->active());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(child("Anime.Anime")->isPlaying());
    std::size_t played = sounds.played.size();
    frames(70);
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_EQ(child("Anime.Anime")->currentFrame(), 10);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(sounds.played.size(), played);
    clip->gotoAndPlay(12);  // what is released stays released
    frames(5);
    EXPECT_EQ(clip->currentFrame(), 12);
    EXPECT_EQ(sounds.played.size(), played);
    EXPECT_TRUE(clip->find("Moon"));  // and stays drawn where it is
}

TEST_F(SampleClip, TheGlobalStopEndsFrameSoundsAndADroppedCopyIsSilent) {
    frames(10);
    rt::stopAllSounds();
    EXPECT_FALSE(sounds.of(kBell).at(0)->active());
    frames(20);
    auto again = sounds.of(kBell).at(1);
    EXPECT_TRUE(again->active());
    clip.reset();
    EXPECT_FALSE(again->active());
}

}  // namespace
