/*
 * Plays small fixture clips through the FFmpeg video system and checks both what is seen and what
 * is reported. A stream opened from the system is attached to a plane, the plane puts the current
 * picture into the stage's underlay, and status reports reach the handler during later frames.
 * Most tests use the virtual clock, where time moves just as far as frame() says, so times can be
 * compared closely; the last one uses the real clock. Sound goes to a null backend that counts
 * active sounds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/sound/Sound.h"
#include "runtime/tween/Tweener.h"
#include "runtime/video/Video.h"
#include "runtime/video/ffmpeg/VideoDecoder.h"

namespace {

const std::string kDir = GW_FIXTURES_DIR "/video/";
constexpr double kFrame = 1.0 / 30;

std::string url(const std::string& name) { return "file://" + kDir + name; }

// The colour family of a pixel: the encoder blurs colours a little.
char hue(std::uint32_t argb) {
    const int r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    if (r > 150 && g < 90 && b < 90) return 'r';
    if (b > 150 && r < 90 && g < 90) return 'b';
    if (g > 90 && r < 60 && b < 60) return 'g';
    if (r > 200 && g > 200 && b > 200) return 'w';
    return '?';
}

// A stage of the fixtures' shape with a video system on the virtual clock, and the
// null sound backend counting the stream's sound.
struct VideoWorld : ::testing::Test {
    rt::Stage stage{72, 128};
    rt::Tweener tweener;
    std::unique_ptr<rt::SoundSystem> sound = rt::makeNullSoundSystem("");
    std::unique_ptr<rt::VideoSystem> video;
    std::vector<rt::StreamStatus> reports;
    std::vector<double> reportTimes;
    double clock = 0;

    void SetUp() override {
        // The tweener and the sound system are installed before the video system is made, and
        // TearDown destroys the video system while both are still installed.
        rt::setTweens(&tweener);
        rt::setSounds(sound.get());
        video = rt::makeFfmpegVideoSystem(stage, rt::VideoClock::Virtual);
    }
    void TearDown() override {
        video.reset();
        rt::setSounds(nullptr);
        rt::setTweens(nullptr);
    }
    // Opens a stream that records each report together with the virtual time of the frame that
    // delivered it.
    rt::VideoStreamPtr stream() {
        auto s = video->openStream();
        s->setOnStatus([this](rt::StreamStatus st) {
            reports.push_back(st);
            reportTimes.push_back(clock);
        });
        return s;
    }
    void frame() {
        // The clock moves first, so a report made during the advance calls below is stamped with
        // the end of this frame.
        clock += kFrame;
        sound->advance(kFrame);
        video->advance(kFrame);
        tweener.advance(kFrame);
    }
    // Frames until the stream stops or `most` frames have run.
    void runToStop(int most = 200) {
        for (int i = 0; i < most && !stopped(); ++i) frame();
    }
    // Looks through all the recorded reports, so a test that plays a second stream has to clear
    // them first or runToStop returns at once.
    bool stopped() const {
        for (auto r : reports)
            if (r == rt::StreamStatus::Stopped || r == rt::StreamStatus::FileNotFound) return true;
        return false;
    }
    // Reads the underlay bitmap directly, without the display tree on top. Stage coordinates are
    // shifted by the bitmap's position: with the bitmap at x = -78, stage x 36 is its column 114.
    // Gives '-' when there is no picture.
    char planeHue(int x, int y) const {
        auto b = std::dynamic_pointer_cast<rt::Bitmap>(stage.underlay());
        if (!b || !b->bitmapData()) return '-';
        return hue(b->bitmapData()->getPixel32(x - int(b->x()), y - int(b->y())));
    }
    // Renders the whole stage over opaque black, so it sees the plane and whatever covers it.
    char screenHue(int x, int y) const {
        rt::BitmapData screen(stage.stageWidth(), stage.stageHeight(), false, 0xFF000000);
        rt::render::renderStage(stage, screen);
        return hue(screen.getPixel32(x, y));
    }
};

TEST_F(VideoWorld, FramesShowAtTheirTimeAndTheEndIsReportedOnceWithTheSound) {
    auto plane = video->firstPlane();
    ASSERT_TRUE(plane);
    plane->setViewport({0, 0, 72, 128});
    auto s = stream();
    plane->attachStream(s);
    s->play(url("halves.mp4"));
    EXPECT_TRUE(reports.empty()) << "reports wait for a frame";
    EXPECT_TRUE(video->busy());
    frame();
    EXPECT_EQ(sound->activeCount(), 1) << "the file's sound plays through the sound backend";
    std::string seen;
    while (clock < 1.3) {
        frame();
        // The samples around 0.5 s are left unchecked below, as the change of colour may fall on
        // either side of them.
        seen += planeHue(36, 64);
        // Red until 0.5 s, blue from then on (frames every 0.1 s).
        if (clock > 0.05 && clock < 0.45) {
            EXPECT_EQ(seen.back(), 'r') << clock;
        } else if (clock > 0.55 && clock < 0.95) {
            EXPECT_EQ(seen.back(), 'b') << clock;
        }
    }
    ASSERT_EQ(reports.size(), 2u) << seen;
    EXPECT_EQ(reports[0], rt::StreamStatus::Started);
    EXPECT_EQ(reports[1], rt::StreamStatus::Stopped);
    // Its end comes when both picture and sound have played (1 s and the encoder's padding).
    EXPECT_GE(reportTimes[1], 1.0 - 1e-9);
    EXPECT_LE(reportTimes[1], 1.1);
    EXPECT_FALSE(video->busy());
    EXPECT_EQ(sound->activeCount(), 0);
}

TEST_F(VideoWorld, ThePlaneShowsWhereTheTreeLeavesTheScreenOpen) {
    auto plane = video->firstPlane();
    auto s = stream();
    plane->attachStream(s);
    auto cover = std::make_shared<rt::Shape>();
    cover->graphics().beginFill(0xFFFFFF);
    // Covers the top half, so row 20 samples the white shape and row 100 the open part below it.
    cover->graphics().drawRect(0, 0, 72, 64);
    stage.addChild(cover);
    EXPECT_EQ(screenHue(36, 100), '?') << "black before the first frame";
    s->play(url("halves.mp4"));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(screenHue(36, 20), 'w');
    EXPECT_EQ(screenHue(36, 100), 'r');
    plane->attachStream(nullptr);
    EXPECT_EQ(stage.underlay(), nullptr) << "a plane without a stream shows nothing";
    EXPECT_EQ(screenHue(36, 100), '?');
}

TEST_F(VideoWorld, AWidePictureCoversThePortraitViewportCutEvenly) {
    int w = 0, h = 0;
    // The picture is scaled by the larger ratio, 128 / 72, which makes its width 128 * 128 / 72 =
    // 227.6, rounded to 228.
    rt::video::coverSize(128, 72, 72, 128, w, h);
    EXPECT_EQ(h, 128);
    EXPECT_EQ(w, 228);
    auto plane = video->firstPlane();
    plane->setViewport({0, 0, 72, 128});
    auto s = stream();
    plane->attachStream(s);
    s->play(url("wide.mp4"));
    frame();
    auto b = std::dynamic_pointer_cast<rt::Bitmap>(stage.underlay());
    ASSERT_TRUE(b);
    // The surplus width is split between both sides: (72 - 228) / 2 = -78.
    EXPECT_EQ(b->x(), -78);
    EXPECT_EQ(b->y(), 0);
    // The middle of the wide picture, where red meets blue, is the middle of the screen.
    EXPECT_EQ(screenHue(30, 64), 'r');
    EXPECT_EQ(screenHue(42, 64), 'b');
}

TEST_F(VideoWorld, AVideoWithoutSoundEndsWithItsLastFrame) {
    auto s = stream();
    s->play(url("silent.mp4"));
    runToStop();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), rt::StreamStatus::Stopped);
    // The tolerance is a little more than one frame of 1/30 s, since a report can only come on a
    // frame.
    EXPECT_NEAR(reportTimes.back(), 1.5, 0.04);
}

TEST_F(VideoWorld, MissingFilesAndOtherUrlsAreNotFound) {
    // Four ways to fail: a file that does not exist, another scheme, a path without a scheme, and
    // a directory.
    for (const std::string& u : {url("none.mp4"), std::string("http://127.0.0.1/x.mp4"), kDir + "halves.mp4",
                                std::string("file://") + kDir}) {
        reports.clear();
        auto s = stream();
        s->play(u);
        // Even a failure known at once waits for the next frame, so the handler does not run
        // inside play().
        EXPECT_TRUE(reports.empty()) << u;
        frame();
        ASSERT_EQ(reports.size(), 1u) << u;
        EXPECT_EQ(reports[0], rt::StreamStatus::FileNotFound) << u;
        EXPECT_EQ(sound->activeCount(), 0) << u;
    }
    reports.clear();
    auto s = stream();
    // %68 is the letter h, so the decoded name is halves.mp4.
    s->play("file://" + kDir + "%68alves.mp4");  // an escaped name is the file's own
    frame();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0], rt::StreamStatus::Started);
}

TEST_F(VideoWorld, DamagedFilesEndWithTheStoppedReport) {
    for (const char* name : {"truncated.mp4", "garbage.mp4"}) {
        reports.clear();
        auto plane = video->firstPlane();
        auto s = stream();
        plane->attachStream(s);
        s->play(url(name));
        runToStop();
        ASSERT_FALSE(reports.empty()) << name;
        EXPECT_EQ(reports.back(), rt::StreamStatus::Stopped) << name;
        // The clock is not reset between the files, so both together have to finish within 3 s.
        EXPECT_LT(clock, 3) << name;
        EXPECT_FALSE(video->busy()) << name;
        plane->attachStream(nullptr);
    }
}

TEST_F(VideoWorld, ClosingDropsWhatIsPendingAndStopsTheSound) {
    auto plane = video->firstPlane();
    auto s = stream();
    plane->attachStream(s);
    s->play(url("none.mp4"));
    s->close();  // a not-found report was waiting
    frame();
    EXPECT_TRUE(reports.empty());

    // The same stream can play again after a close.
    s->play(url("halves.mp4"));
    for (int i = 0; i < 5; ++i) frame();
    // Drops the started report, so that anything recorded from here on came after the close.
    reports.clear();
    s->close();
    EXPECT_FALSE(video->busy());
    EXPECT_EQ(sound->activeCount(), 0);
    // Two seconds of frames, well past the end of the one-second clip.
    runToStop(60);
    EXPECT_TRUE(reports.empty()) << "no stopped report after a close";
    EXPECT_EQ(stage.underlay(), nullptr);
}

TEST_F(VideoWorld, AHandlerThatClosesTheStreamGetsNoLaterReport) {
    auto s = stream();
    // Takes the place of the recording handler that stream() set. It captures the stream pointer
    // by reference, so the stream does not own itself through its handler.
    s->setOnStatus([&](rt::StreamStatus st) {
        reports.push_back(st);
        s->close();
    });
    s->play(url("halves.mp4"));
    for (int i = 0; i < 60; ++i) frame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], rt::StreamStatus::Started);
}

TEST_F(VideoWorld, ThePlaneIsReportedAvailableAtTheNextFrame) {
    int got = 0;
    auto alive = std::make_shared<int>(0);
    video->requestAvailability([&](bool available) { got = available ? 1 : -1; }, alive);
    EXPECT_EQ(got, 0);
    frame();
    EXPECT_EQ(got, 1);
    got = 0;
    // The cancelled request would have set 2, so a 0 after the frame shows that it never ran.
    video->requestAvailability([&](bool) { got = 2; }, alive);
    video->cancelAvailability();
    frame();
    EXPECT_EQ(got, 0);
}

TEST_F(VideoWorld, OnTheRealClockFramesComeWithoutTheMainThreadWaiting) {
    // A second system on the same stage, so planeHue still finds its picture in the underlay.
    auto real = rt::makeFfmpegVideoSystem(stage, rt::VideoClock::Real);
    auto plane = real->firstPlane();
    auto s = real->openStream();
    bool ended = false;
    s->setOnStatus([&](rt::StreamStatus st) { ended = ended || st == rt::StreamStatus::Stopped; });
    plane->attachStream(s);
    s->play(url("silent.mp4"));
    std::string seen;
    // The sleeps add up to at least 2.5 s, enough for a clip of 1.5 s. The 0.01 passed below is
    // not the time slept; on this clock playback follows real time.
    for (int i = 0; i < 500 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sound->advance(0.01);
        real->advance(0.01);
        seen += planeHue(36, 64);
    }
    EXPECT_TRUE(ended);
    EXPECT_NE(seen.find('g'), std::string::npos);
}

}  // namespace
