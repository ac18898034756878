/*
 * Checks how the planner turns the soundtrack plan into calls on SoundControl's channels. On
 * arrival at a page, a sound that is already playing goes on at its new volume, a different one
 * cross-fades in, and a channel without an entry is stopped. The tests load a page, move time
 * through SoundWorld and read the shared SoundControl, so each settled page is the starting state
 * of the next. The last two tests feed faulty plans to the planner and to the parser itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SoundWorld.h"
#include "orv/SoundPlanning.h"
#include "orv/SoundtrackPlan.h"

namespace {

using orv::SoundControl;
using orv::SoundPlanning;
using soundtest::SoundWorld;

constexpr unsigned kRain = SoundControl::CHANNEL_EFFECTSSOUNDS0;  // channel 0
constexpr unsigned kMusic = SoundControl::CHANNEL_SOUNDTRACK0;    // channel 2
constexpr unsigned kBack = SoundControl::CHANNEL_BACKGROUNDSOUNDS0;  // channel 4

double quadOut(double s) { return 1 - (1 - s) * (1 - s); }

class SoundPlanningTest : public ::testing::Test {
protected:
    SoundWorld world;
    SoundControl sc;
    // Built last: the planner reads its plan on construction, from the folders that world
    // installs.
    SoundPlanning planning{sc};

    std::string soundOn(unsigned ch) { return sc.getSound(ch) ? sc.getSound(ch)->url() : ""; }
    // -1 marks a channel without a playback, to tell it from one that plays at volume 0.
    double volumeOn(unsigned ch) { return sc.channels[ch] ? sc.channels[ch]->volume() : -1; }
    void arriveAndSettle(unsigned page) {
        planning.load(page);
        // A cross-fade takes 1.1 s until the new sound starts and 1 s to fade it in, 63 frames
        // together; 70 leave a margin.
        world.frames(70);  // fades and cross-fades are over
    }
};

TEST_F(SoundPlanningTest, ReadsThePlan) {
    EXPECT_EQ(planning.planError, "");
    EXPECT_EQ(planning.channels, (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(planning.soundsUrl.size(), 7u);
    EXPECT_EQ(planning.soundsUrl[3], "assets/sounds/rain_low2.mp3");
    ASSERT_EQ(planning.pagePlanning.size(), 11u);
    // The fields are page, channel, sound, volume level and loop: page 2 plays sound 0 on channel
    // 2 at level 3, a volume of 0.3, looped.
    EXPECT_EQ(planning.pagePlanning[1], (std::array<unsigned, 5>{2, 2, 0, 3, 1}));
    // -1 means that no entry is in force on the channel; no page has been loaded yet.
    EXPECT_EQ(planning.currentPagePlanningChannelsIndex, std::vector<int>(8, -1));
}

TEST_F(SoundPlanningTest, FromPage1To2TheMusicGoesOnQuieterAndTheRainFadesIn) {
    arriveAndSettle(1);
    auto music = sc.channels[kMusic];
    EXPECT_NEAR(music->volume(), 0.6, 1e-9);
    planning.load(2);
    // The same handle shows that the playback was kept; a restart would have put a new one on the
    // channel.
    EXPECT_EQ(sc.channels[kMusic], music);  // no break
    EXPECT_DOUBLE_EQ(music->volume(), 0.3);
    EXPECT_EQ(soundOn(kRain), "assets/sounds/rain_low2.mp3");
    EXPECT_DOUBLE_EQ(volumeOn(kRain), 0);
    world.frames(15);
    // Half of the one-second fade: 0.2 * 0.75 = 0.15.
    EXPECT_NEAR(volumeOn(kRain), 0.2 * quadOut(0.5), 1e-9);
    world.frames(15);
    EXPECT_NEAR(volumeOn(kRain), 0.2, 1e-9);
}

TEST_F(SoundPlanningTest, FromPage7To9TheMusicCrossFadesAndTheRainStopsAtOnce) {
    arriveAndSettle(7);
    auto oldMusic = sc.channels[kMusic];
    planning.load(9);
    // Page 9 has no entry for the rain's channel, so the rain is stopped within the call, before a
    // frame has passed. Only the music, which has a successor, is faded.
    EXPECT_FALSE(sc.isPlaying(kRain));
    EXPECT_FALSE(sc.channels[kRain]);
    world.frames(30);
    EXPECT_FALSE(oldMusic->active());  // faded out over 1 s and paused
    // The faded sound stays on the channel until the delayed load replaces it three frames later.
    EXPECT_EQ(soundOn(kMusic), "assets/sounds/ambient3.mp3");
    world.frames(3);  // 1.1 s after arrival
    EXPECT_EQ(soundOn(kMusic), "assets/sounds/ritmico.mp3");
    EXPECT_DOUBLE_EQ(volumeOn(kMusic), 0);
    world.frames(30);
    EXPECT_NEAR(volumeOn(kMusic), 0.5, 1e-9);
}

TEST_F(SoundPlanningTest, FromPage9To11TheMusicCrossFadesBackAndTheRainStartsAgainAtOnce) {
    arriveAndSettle(7);
    arriveAndSettle(9);
    planning.load(11);
    EXPECT_EQ(soundOn(kRain), "assets/sounds/rain_low2.mp3");
    EXPECT_TRUE(sc.isPlaying(kRain));
    // Page 9 dropped the rain's handle, so nothing is left to fade out and the rain begins at 0
    // within the same call.
    EXPECT_NEAR(sc.channels[kRain]->position(), 0, 1e-9);
    world.frames(30);
    EXPECT_NEAR(volumeOn(kRain), 0.2, 1e-9);
    EXPECT_EQ(soundOn(kMusic), "assets/sounds/ritmico.mp3");
    world.frames(3);
    EXPECT_EQ(soundOn(kMusic), "assets/sounds/ambient3.mp3");
    world.frames(30);
    EXPECT_NEAR(volumeOn(kMusic), 0.5, 1e-9);
}

TEST_F(SoundPlanningTest, APageWithoutAPlanStopsChannels0To7AndLeaves8To10Alone) {
    arriveAndSettle(2);
    // Channels 5 and 7 are filled directly, not by the plan, yet they are stopped too: the planner
    // clears the channels its plan lists, 0 to 7, whoever started them.
    for (unsigned ch : {5u, 7u, 8u, 9u, 10u}) sc.loadSoundAndPlay("assets/sounds/intriga.mp3", ch, true, true, 0.2);
    planning.load(50);
    for (unsigned ch = 0; ch <= 7; ++ch) {
        EXPECT_FALSE(sc.isPlaying(ch)) << ch;
        EXPECT_FALSE(sc.channels[ch]) << ch;
    }
    for (unsigned ch = 8; ch <= 10; ++ch) {
        EXPECT_TRUE(sc.isPlaying(ch)) << ch;
        EXPECT_TRUE(sc.channels[ch]->active()) << ch;
    }
}

TEST_F(SoundPlanningTest, TheTracksOfAChannelPlayInTurnAndTheChannelStopsAfterTheLast) {
    planning.load(20);
    EXPECT_EQ(soundOn(kBack), "assets/sounds/miedo.mp3");
    // 32 frames reach 1066.7 ms of miedo's 1071, so it ends in the 33rd. Its completion event
    // moves the planner on to the channel's second track, index 1.
    world.frames(33);  // miedo (1.07 s) ends: the next track cross-fades in
    EXPECT_EQ(planning.currentPagePlanningChannelsIndex[kBack], 1);
    // A sound that ended by itself is still marked as playing, so the next track takes the
    // cross-fade route and its delay, although nothing is audible meanwhile.
    world.frames(33);
    EXPECT_EQ(soundOn(kBack), "assets/sounds/intriga.mp3");
    EXPECT_TRUE(sc.channels[kBack]->active());
    // 38 frames are 1.267 s, just over intriga's length.
    world.frames(38);  // intriga (1.25 s) ends: nothing follows
    EXPECT_FALSE(sc.isPlaying(kBack));
    EXPECT_FALSE(sc.channels[kBack]);
}

TEST_F(SoundPlanningTest, PauseTwicePausesOnceAndResumeWithoutPauseDoesNothing) {
    arriveAndSettle(2);
    auto music = sc.channels[kMusic];
    planning.resume();
    // A resume that acted would have opened a new playback, so the unchanged handle shows that it
    // did nothing.
    EXPECT_EQ(sc.channels[kMusic], music);

    planning.pause();
    EXPECT_FALSE(sc.isPlaying(kMusic));
    EXPECT_FALSE(sc.isPlaying(kRain));
    sc.resume(kMusic);  // someone plays the music again meanwhile
    planning.pause();   // already paused: leaves it
    EXPECT_TRUE(sc.isPlaying(kMusic));

    planning.resume();
    EXPECT_FALSE(planning.paused);
    EXPECT_TRUE(sc.isPlaying(kRain));
    EXPECT_DOUBLE_EQ(volumeOn(kRain), 1);  // a plain resume plays at full volume
}

TEST_F(SoundPlanningTest, AForcedResumeRestartsEveryChannelAsPlanned) {
    arriveAndSettle(7);   // channel 0: rain, channel 2: ambient3
    arriveAndSettle(1);   // page 1 plans channel 2 only: the rain is stopped, its sound kept
    planning.pause();
    // The pause stored this position in the table, which stopAllSounds leaves alone, so the forced
    // resume can go on from it after the playback itself is gone.
    double musicAt = sc.positions[kMusic];
    rt::stopAllSounds();  // what a page's killSounds does first
    planning.resume(true);
    ASSERT_TRUE(sc.channels[kMusic]);
    EXPECT_NEAR(sc.channels[kMusic]->position(), musicAt, 1e-9);
    EXPECT_DOUBLE_EQ(sc.channels[kMusic]->volume(), 0.6);
    // No entry in force on channel 0: its last sound restarts silently, once.
    ASSERT_TRUE(sc.channels[kRain]);
    EXPECT_DOUBLE_EQ(sc.channels[kRain]->volume(), 0);
    world.frames(30 * 4);
    // When it ends the planner moves the channel on, and with nothing planned it stops.
    EXPECT_FALSE(sc.channels[kRain]);
    EXPECT_TRUE(sc.channels[kMusic]->active());
}

TEST(SoundPlanningFile, APlanThatCannotBeUsedLeavesTheBookWithoutASoundtrack) {
    struct Case {
        const char* name;
        const char* content;  // null: no plan file at all
        const char* reason;
    } cases[] = {
        {"missing", nullptr, "file not found"},
        {"not_xml", "<soundtrack><sounds>", "not valid XML"},
        {"bad_track",
         "<soundtrack><sounds><sound>a.mp3</sound></sounds><channels><channel channelIndex=\"0\"/></channels>"
         "<planning><page numPage=\"3\"><track channelIndex=\"2\" soundUrlIndex=\"0\" volumeLevel=\"5\" loop=\"1\"/>"
         "</page></planning></soundtrack>",
         "page 3, track 1: channel 2 is not planned"},
    };
    for (const auto& c : cases) {
        auto book = std::filesystem::path(::testing::TempDir()) / (std::string("plan_") + c.name);
        std::filesystem::create_directories(book / "assets/sounds");
        // The temporary folder can outlive a run, so a plan file left there is removed; the first
        // case depends on there being none.
        std::filesystem::remove(book / SoundPlanning::SOUNDTRACK_PATH);
        // The temporary stream is closed at the end of this statement, so the plan is on disk
        // before the planner reads it.
        if (c.content) std::ofstream(book / SoundPlanning::SOUNDTRACK_PATH) << c.content;
        SoundWorld world(book.string());
        SoundControl sc;
        SoundPlanning planning(sc);
        EXPECT_NE(planning.planError.find("assets/sounds/soundtrack.xml"), std::string::npos) << c.name;
        EXPECT_NE(planning.planError.find(c.reason), std::string::npos) << planning.planError;
        EXPECT_TRUE(planning.channels.empty());
        sc.loadSoundAndPlay("assets/sounds/x.mp3", 3, true, true);
        // After a failed read the list of channels is empty, so load, pause and even a forced
        // resume have no channel to act on.
        planning.load(1);
        planning.pause();
        planning.resume(true);
        EXPECT_TRUE(sc.isPlaying(3));  // nothing planned, nothing touched
    }
}

TEST(SoundtrackPlanParser, NamesWhatIsWrongAndWhere) {
    // One sound and channels 0 and 1 are declared, so in the cases built on this head the fault
    // lies in the page element alone. Channel and sound indices count from 0, while messages
    // number the tracks of a page from 1.
    const std::string head = "<soundtrack><sounds><sound>a.mp3</sound></sounds>"
                             "<channels><channel channelIndex=\"0\"/><channel channelIndex=\"1\"/></channels><planning>";
    const std::string tail = "</planning></soundtrack>";
    struct Case {
        std::string xml, message;
    } cases[] = {
        {"<soundtrack><sounds>", "line 1"},
        {"<plan/>", "root: <plan> is not <soundtrack>"},
        {"<soundtrack><sounds/><planning/></soundtrack>", "no <channels> element"},
        {"<soundtrack><sounds/><channels><channel channelIndex=\"1\"/></channels><planning/></soundtrack>",
         "channel 1: channelIndex 1 should be 0"},
        {head + "<page numPage=\"4\"><track channelIndex=\"2\" soundUrlIndex=\"0\" volumeLevel=\"1\" loop=\"0\"/></page>" + tail,
         "page 4, track 1: channel 2 is not planned"},
        {head + "<page numPage=\"4\"><track channelIndex=\"1\" soundUrlIndex=\"0\" volumeLevel=\"1\" loop=\"0\"/>"
                "<track channelIndex=\"1\" soundUrlIndex=\"1\" volumeLevel=\"1\" loop=\"0\"/></page>" + tail,
         "page 4, track 2: sound 1 is not listed"},
        {head + "<page numPage=\"4\"><track channelIndex=\"1\" soundUrlIndex=\"0\" volumeLevel=\"-3\" loop=\"0\"/></page>" + tail,
         "page 4, track 1: volumeLevel \"-3\" is not an unsigned 32-bit number"},
        {head + "<page numPage=\"4\"><track channelIndex=\"1\" soundUrlIndex=\"0\" volumeLevel=\"2\"/></page>" + tail,
         "page 4, track 1: no loop attribute"},
        {head + "<page numPage=\"4294967296\"/>" + tail, "numPage \"4294967296\" is not"},
    };
    // Each message is matched as a substring, which leaves the rest of the wording free. The last
    // case uses 4294967296, or 2 to the power of 32, one more than an unsigned 32-bit number can
    // hold.
    for (const auto& c : cases) {
        try {
            orv::parseSoundtrackPlan(c.xml);
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const orv::SoundtrackPlanError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
