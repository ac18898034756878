// The SDL_mixer backend on SDL's disk audio driver: what the mixer sends to the "device" is
// written to a file, so the test can see that the tone came out (or, muted, did not).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "runtime/sound/Sound.h"

namespace {

const std::string kBook = GW_FIXTURES_DIR "/sound";

class SdlSound : public ::testing::Test {
protected:
    // One file per test and process: ctest runs the tests side by side.
    std::string out_ = ::testing::TempDir() + "sdl_sound_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(getpid()) + ".raw";
    std::unique_ptr<rt::SoundSystem> s;

    void TearDown() override {
        s.reset();
        std::remove(out_.c_str());
    }

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "4", 1);  // milliseconds a buffer: faster than real time
        s = rt::makeSdlSoundSystem(kBook);
        if (!s) GTEST_SKIP() << "SDL's disk audio driver is not available";
    }

    // Plays the file and runs frames until its completion notice or a generous limit.
    rt::PlaybackPtr playToEnd(const std::string& path, double startMs, int repeats, bool& done) {
        auto p = s->open(path)->play(startMs, repeats, 1);
        p->setOnComplete([&done] { done = true; });
        for (int i = 0; i < 2000 && !done; ++i) {
            s->advance(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return p;
    }

    // Closes the device, so that the whole output is in the file, and reads its loudest sample.
    int peakOfOutput() {
        s.reset();
        std::ifstream f(out_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        int peak = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        return peak;
    }
};

TEST_F(SdlSound, PlaysAGeneratedMp3ToTheDeviceAndNoticesItsEnd) {
    bool done = false;
    auto p = playToEnd("assets/sounds/short.mp3", 0, 2, done);
    ASSERT_TRUE(done);
    EXPECT_FALSE(p->active());
    EXPECT_NEAR(p->position(), 574.7, 30);  // the end of the second pass
    EXPECT_GT(s->peakBufferedBytes(), 0u);
    EXPECT_GT(peakOfOutput(), 8000);  // the tone was written at 0.4 of full scale
}

TEST_F(SdlSound, MasterVolumeZeroSilencesAndStopAllEndsWithoutNotice) {
    s->setMasterVolume(0);
    bool done = false;
    playToEnd("assets/sounds/short.mp3", 200, 1, done);
    ASSERT_TRUE(done);
    bool stoppedNoticed = false;
    auto looping = s->open("assets/sounds/short.mp3")->play(0, 2147483647, 1);
    looping->setOnComplete([&] { stoppedNoticed = true; });
    for (int i = 0; i < 20; ++i) s->advance(1.0 / 30);
    s->stopAll();
    EXPECT_EQ(s->activeCount(), 0);
    for (int i = 0; i < 5; ++i) s->advance(1.0 / 30);
    EXPECT_FALSE(stoppedNoticed);
    EXPECT_EQ(peakOfOutput(), 0);
}

TEST_F(SdlSound, AMissingFileEndsWithANoticeInsteadOfPlaying) {
    bool done = false;
    playToEnd("assets/sounds/absent.mp3", 0, 1, done);
    EXPECT_TRUE(done);
}

}  // namespace
