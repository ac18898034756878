/*
 * Checks the MP3 decoder and the silent sound system without an audio device. The playback tests
 * move time by hand: advance takes seconds while positions and lengths are in milliseconds, so
 * each expected position is plain arithmetic on the fixture lengths. Completion callbacks run from
 * inside advance, and the tests record in local variables what they were told and when. The
 * decoder tests read files directly, and the last test puts a silent system behind the global
 * sound functions and takes it out again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "runtime/sound/Sound.h"
#include "runtime/sound/decoder/AudioDecoder.h"

namespace {

const std::string kBook = GW_FIXTURES_DIR "/sound";
// Decoded lengths of the generated tones (the encoder adds its padding to the seconds asked).
constexpr double kShortMs = 574.694;
constexpr double kMiedoMs = 1071.020;

// Steps a system it does not own at 30 frames a second; run(3) moves it on by 100 ms.
struct Frames {
    rt::SoundSystem& s;
    int run(int n) {
        for (int i = 0; i < n; ++i) s.advance(1.0 / 30);
        return n;
    }
};

TEST(AudioDecoder, ADamagedFileSaysSoOnceNamingIt) {
    // A real MP3 with its middle overwritten by noise: FFmpeg complains about every broken
    // frame; the reader says one line, naming the file.
    const std::string source = kBook + "/assets/sounds/rain_low2.mp3";
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The subtraction in the loop below is unsigned and would wrap on a file shorter than 3000
    // bytes.
    ASSERT_GT(bytes.size(), 10000u);
    // The fixed seed gives the same damage on every run.
    std::mt19937 noise(7);
    // The first and last 3000 bytes stay intact, so the file still opens as an MP3 and the errors
    // come while decoding.
    for (std::size_t i = 3000; i < bytes.size() - 3000; ++i) bytes[i] = static_cast<char>(noise());
    const auto damaged = std::filesystem::temp_directory_path() / ("gw-damaged-" + std::to_string(::getpid()) + ".mp3");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the decoder opens it.
    std::ofstream(damaged, std::ios::binary) << bytes;

    testing::internal::CaptureStderr();
    std::string error;
    auto decoder = rt::audio::AudioDecoder::open(damaged.string(), 44100, 2, error);
    ASSERT_TRUE(decoder) << error;
    std::vector<float> out(4096 * 2);
    while (decoder->read(out.data(), 4096) > 0) {}
    // Closed before the capture ends, so that anything printed on closing is counted too.
    decoder.reset();
    const std::string said = testing::internal::GetCapturedStderr();
    std::filesystem::remove(damaged);
    // Silence passes as well; the name is required only if something was printed.
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
    if (!said.empty()) {
        EXPECT_NE(said.find(damaged.string()), std::string::npos) << said;
    }
}

TEST(AudioDecoder, AStreamThatChangesItsChannelsAndRateMidWayDecodesOn) {
    // Found by the fuzzer: stereo at 32 kHz, then mono frames at another rate. The
    // resampler made for the first frames read a second channel the later ones lack.
    const std::string file = std::string(GW_SOURCE_DIR) + "/tests/fuzz/audio/corpus/channels-change.mp3";
    std::string error;
    auto decoder = rt::audio::AudioDecoder::open(file, 22050, 2, error);
    ASSERT_TRUE(decoder) << error;
    std::vector<float> out(1024 * 2);
    int frames = 0;
    for (int got; (got = decoder->read(out.data(), 1024)) > 0;) frames += got;
    EXPECT_GT(frames, 0);
    // The stream has been read to its end, so this also shows that a finished decoder can be
    // rewound and read again.
    EXPECT_TRUE(decoder->seek(0));
    EXPECT_GT(decoder->read(out.data(), 1024), 0);
}

TEST(AudioDuration, MatchesTheDecodedLengthOfEachFixture) {
    struct Case {
        const char* file;
        double ms;
    } cases[] = {{"short", kShortMs}, {"miedo", kMiedoMs}, {"ambient2", 2063.673}, {"rain_low2", 3056.327}};
    for (auto& c : cases) {
        std::string path = kBook + "/assets/sounds/" + c.file + ".mp3";
        EXPECT_NEAR(rt::audio::readDurationMs(path), c.ms, 1.0) << c.file;
    }
    // A negative length reports failure, both for a missing file and for one that is not audio.
    EXPECT_LT(rt::audio::readDurationMs(kBook + "/assets/sounds/none.mp3"), 0);
    EXPECT_LT(rt::audio::readDurationMs(kBook + "/make.sh"), 0);
}

TEST(NullSound, CompletesAfterTheFileTimesItsRepeats) {
    auto s = rt::makeNullSoundSystem(kBook);
    auto p = s->open("assets/sounds/miedo.mp3")->play(0, 3, 0.5);
    int done = 0;
    double clock = 0;
    double endedAt = -1;
    p->setOnComplete([&] {
        ++done;
        endedAt = clock;
    });
    for (int i = 0; i < 400 && done == 0; ++i) {
        // The clock moves before advance, so a notice sees the time at the end of its step: three
        // passes last 3213.06 ms, the notice comes at 3220, and the tolerance is one step.
        clock += 10;
        s->advance(0.01);
        if (clock == 1500) {
            EXPECT_NEAR(p->position(), 1500 - kMiedoMs, 1e-6);  // in the second pass
        }
    }
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(endedAt, 3 * kMiedoMs, 10.0);
    EXPECT_FALSE(p->active());
    // An ended playback stays at the end of its last pass; it neither returns to 0 nor adds the
    // passes up.
    EXPECT_NEAR(p->position(), kMiedoMs, 1e-6);
    EXPECT_DOUBLE_EQ(p->volume(), 0.5);
    s->advance(5);
    EXPECT_EQ(done, 1);
}

TEST(NullSound, StartsAtAPositionAndOnlyTheFirstPassIsShortened) {
    auto s = rt::makeNullSoundSystem(kBook);
    auto sound = s->open("assets/sounds/miedo.mp3");
    auto once = sound->play(1000, 1, 1);
    auto twice = sound->play(1000, 2, 1);
    bool onceDone = false, twiceDone = false;
    once->setOnComplete([&] { onceDone = true; });
    twice->setOnComplete([&] { twiceDone = true; });
    s->advance(0.05);
    EXPECT_NEAR(once->position(), 1050, 1e-6);
    // Advances 71.02 ms, making 121.02 in all: the first pass had 71.02 ms left from 1000, and the
    // remaining 50 ms fall in a second pass that starts from 0.
    s->advance((kMiedoMs - 1000) / 1000.0);  // 50 ms into the second pass of `twice`
    EXPECT_TRUE(onceDone);
    EXPECT_FALSE(twiceDone);
    EXPECT_NEAR(twice->position(), 50, 1e-6);
    s->advance(kMiedoMs / 1000.0);
    EXPECT_TRUE(twiceDone);
}

TEST(NullSound, StopsWithoutNoticeOneByOneOrAllAtOnce) {
    auto s = rt::makeNullSoundSystem(kBook);
    auto sound = s->open("assets/sounds/short.mp3");
    int notices = 0;
    std::vector<rt::PlaybackPtr> ps;
    for (int i = 0; i < 3; ++i) {
        ps.push_back(sound->play(0, 1, 1));
        ps.back()->setOnComplete([&] { ++notices; });
    }
    Frames{*s}.run(3);
    ps[0]->stop();
    double frozen = ps[0]->position();
    EXPECT_NEAR(frozen, 100, 1e-6);
    EXPECT_EQ(s->activeCount(), 2);
    s->stopAll();
    EXPECT_EQ(s->activeCount(), 0);
    // Two seconds, well past the tone's 574.694 ms, so a notice still pending would have come.
    Frames{*s}.run(60);
    EXPECT_EQ(notices, 0);
    EXPECT_DOUBLE_EQ(ps[0]->position(), frozen);
    EXPECT_FALSE(ps[2]->active());
}

TEST(NullSound, AnUnreadableFileEndsAtTheNextFrame) {
    auto s = rt::makeNullSoundSystem(kBook);
    bool done = false;
    // Even the largest repeat count does not keep a file without sound going.
    auto p = s->open("assets/sounds/missing.mp3")->play(0, 2147483647, 1);
    p->setOnComplete([&] { done = true; });
    EXPECT_FALSE(done);  // never from inside play()
    s->advance(1.0 / 30);
    EXPECT_TRUE(done);
}

TEST(NullSound, NoticesComeInTheOrderThePlaybacksEndAndMayStartNewOnes) {
    auto s = rt::makeNullSoundSystem(kBook);
    std::vector<std::string> order;
    auto longer = s->open("assets/sounds/miedo.mp3")->play(0, 1, 1);
    auto shorter = s->open("assets/sounds/short.mp3")->play(0, 1, 1);
    rt::PlaybackPtr chained;
    longer->setOnComplete([&] { order.push_back("miedo"); });
    shorter->setOnComplete([&] {
        order.push_back("short");
        chained = s->open("assets/sounds/short.mp3")->play(0, 1, 1);
        chained->setOnComplete([&] { order.push_back("chained"); });
    });
    s->advance(2.0);  // one long frame: both end, then the chained one (started at 2 s) runs on
    // Ordered by when each ended within the frame, 574.694 ms before 1071.020 ms, though the
    // longer one was started first.
    EXPECT_EQ(order, (std::vector<std::string>{"short", "miedo"}));
    ASSERT_TRUE(chained);
    EXPECT_TRUE(chained->active());
    // The rest of the long frame is not credited to a playback started from a notice.
    EXPECT_NEAR(chained->position(), 0, 1e-6);
    s->advance(0.6);
    EXPECT_EQ(order.back(), "chained");
}

TEST(NullSound, MasterAndPlaybackVolumesAreClamped) {
    auto s = rt::makeNullSoundSystem(kBook);
    s->setMasterVolume(0.25);
    EXPECT_DOUBLE_EQ(s->masterVolume(), 0.25);
    s->setMasterVolume(3);
    EXPECT_DOUBLE_EQ(s->masterVolume(), 1);
    auto p = s->open("assets/sounds/short.mp3")->play(0, 1, -1);
    EXPECT_DOUBLE_EQ(p->volume(), 0);
    p->setVolume(0.7);
    EXPECT_DOUBLE_EQ(p->volume(), 0.7);
}

TEST(SoundInstaller, TheInstalledBackendIsTheCurrentOne) {
    auto mine = rt::makeNullSoundSystem(kBook);
    rt::setSounds(mine.get());
    auto p = rt::openSound("assets/sounds/short.mp3")->play();
    EXPECT_EQ(mine->activeCount(), 1);
    rt::stopAllSounds();
    EXPECT_EQ(mine->activeCount(), 0);
    // The global functions were given a raw pointer, so it is withdrawn before `mine` is destroyed
    // at the end of the test.
    rt::setSounds(nullptr);
    EXPECT_NE(&rt::sounds(), mine.get());
}

}  // namespace
