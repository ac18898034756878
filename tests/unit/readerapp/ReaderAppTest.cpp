#include "app/ReaderApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/device/AppLifecycle.h"
#include "runtime/files/Folders.h"
#include "runtime/host/AppRunner.h"
#include "runtime/host/headless/Robot.h"
#include "runtime/host/headless/RobotScript.h"
#include "runtime/render/Render.h"
#include "runtime/sound/Sound.h"
#include "support/HeadlessOptions.h"
#include "support/TempDir.h"
#include "unit/render/Probe.h"

namespace {

namespace fs = std::filesystem;

// The bundled book copied without one of its files, run headless.
struct BrokenBook {
    gwtest::TempDir book, data;
    std::unique_ptr<rt::AppRunner> runner;

    // Without `missing`, or with `replacement` written in its place.
    explicit BrokenBook(const char* missing, const char* replacement = nullptr) {
        fs::copy(GW_SOURCE_DIR "/book", book.path(), fs::copy_options::recursive);
        fs::remove(book.path() / missing);
        if (replacement) std::ofstream(book.path() / missing, std::ios::binary) << replacement;
        const rt::HostOptions options = gwtest::headlessOptions(book.path(), data.path(), 540, 960);
        runner = std::make_unique<rt::AppRunner>(&app::makeReaderApp, options,
                                                 rt::makeNullSoundSystem(options.bookDir));
        runner->start();
        runner->frame(1.0 / 30);
    }
};

TEST(ReaderApp, AFileTheBookCannotStartWithoutShowsAScreenNamingIt) {
    for (const char* missing : {"languages/en.xml", "assets/css/styles.css", "application.xml"}) {
        BrokenBook b(missing);
        rt::Json state;
        b.runner->app().describeState(state);
        ASSERT_TRUE(state.contains("error")) << missing;
        EXPECT_NE(state["error"].get<std::string>().find(missing), std::string::npos) << state["error"];
        EXPECT_FALSE(state.contains("currentPageNum")) << "nothing of the book runs";
        ASSERT_EQ(b.runner->stage().numChildren(), 1);
        EXPECT_EQ(b.runner->stage().getChildAt(0)->name(), "errorScreen");
    }
}

TEST(ReaderApp, AnErrorQuotingBytesThatAreNotTextStaysValidUtf8) {
    BrokenBook b("application.xml", "<app\xff\xfelication><id>x</id></app\xff\xfelication>");
    rt::Json state;
    b.runner->app().describeState(state);
    ASSERT_TRUE(state.contains("error"));
    const std::string error = state["error"].get<std::string>();
    EXPECT_NE(error.find("application.xml"), std::string::npos) << error;
    EXPECT_NO_THROW((void)state.dump()) << "the robot prints it as JSON";
}

// Android: the expansion archive in the data folder's documents, as given (or none).
struct AndroidStart {
    gwtest::TempDir data;
    std::unique_ptr<rt::AppRunner> runner;

    explicit AndroidStart(const char* archiveFixture) {
        if (archiveFixture) {
            const fs::path to = data.path() / "documents/Android/obb/com.gloamwick.demo" /
                                "main.1000000.com.gloamwick.demo.obb";
            fs::create_directories(to.parent_path());
            fs::copy_file(fs::path(GW_FIXTURES_DIR) / archiveFixture, to);
        }
        rt::HostOptions options = gwtest::headlessOptions(GW_SOURCE_DIR "/book", data.path(), 540, 960);
        options.platform = rt::DevicePlatform::Android;
        runner = std::make_unique<rt::AppRunner>(&app::makeReaderApp, options,
                                                 rt::makeNullSoundSystem(options.bookDir));
        runner->start();
        // The loading picture's second, then the frame that takes the book down.
        for (int i = 0; i < 40; ++i) runner->frame(1.0 / 30);
    }
    ~AndroidStart() { rt::setDevicePlatform(rt::DevicePlatform::Desktop); }
};

TEST(ReaderApp, ABrokenOrMissingExpansionArchiveShowsTheErrorScreenNamingIt) {
    struct Case {
        const char* fixture;
        const char* says;
    };
    for (const Case& c : {Case{"expansion/truncated.obb", "cannot open as zip"},
                          Case{nullptr, "the expansion archive is missing"}}) {
        AndroidStart start(c.fixture);
        rt::Json state;
        start.runner->app().describeState(state);
        ASSERT_TRUE(state.contains("error")) << c.says << ": " << state.dump();
        const std::string error = state["error"].get<std::string>();
        EXPECT_NE(error.find("main.1000000.com.gloamwick.demo.obb"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(state.contains("loadingPicture")) << "nothing of the book is left";
        ASSERT_EQ(start.runner->stage().numChildren(), 1);
        EXPECT_EQ(start.runner->stage().getChildAt(0)->name(), "errorScreen");
    }
}

TEST(ReaderApp, RobotStoreCommandsWriteTheReadersStore) {
    BrokenBook b("assets/sounds/soundtrack.xml");  // a book that still opens without its soundtrack
    auto& app = b.runner->app();
    std::string error;
    ASSERT_TRUE(app.robotCommand({"store", "set", "userName", "\"Ann\""}, "store set userName \"Ann\"", error));
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_TRUE(app.robotCommand({"store", "set", "userName", "{bad"}, "store set userName {bad", error));
    EXPECT_FALSE(error.empty()) << "bad JSON is refused with a reason";
    // Numbers past the signed range are refused, not wrapped into negative pages.
    for (const char* json : {"[0, 18446744073709551615]", "18446744073709551615", "9223372036854775808"}) {
        error.clear();
        ASSERT_TRUE(app.robotCommand({"store", "set", "currentPath", json}, std::string("store set currentPath ") + json, error));
        EXPECT_NE(error.find("out of range"), std::string::npos) << json << ": " << error;
    }
    rt::Json state;
    app.describeState(state);
    EXPECT_FALSE(state.contains("error"));
    EXPECT_EQ(state["store"]["userName"], "Ann");
    error.clear();
    ASSERT_TRUE(app.robotCommand({"store", "clear"}, "store clear", error));
    rt::Json after;
    app.describeState(after);
    EXPECT_TRUE(after["store"].empty());
    EXPECT_FALSE(app.robotCommand({"dance"}, "dance", error)) << "unknown commands are not the reader's";
}

}  // namespace

// A reading drawn frame after frame into the screen the window holds, each frame
// repainting only what changed, shows what the same frame drawn from scratch shows: on
// an animated page at rest, under a finger turning the page, and on the next page.
// The screen drawn from scratch sees every picture at rest, so pictures the held
// frames drew in motion (cheaper sampling) or from copies may differ by a level or two;
// anything left stale differs by far more.
TEST(ReaderApp, HeldScreenOfAReadingShowsWhatAFreshFrameShows) {
    gwtest::TempDir data;
    rt::HostOptions options = gwtest::headlessOptions(GW_SOURCE_DIR "/book", data.path(), 270, 480);
    options.drawFrames = true;
    rt::AppRunner runner(&app::makeReaderApp, options, rt::makeNullSoundSystem(options.bookDir));
    runner.start();
    std::ostringstream out;
    rt::Robot robot(runner, out);
    auto run = [&](const char* script) { robot.run(rt::parseRobotScript(script)); };
    auto worstDifference = [&] {
        const rt::BitmapData& held = robot.screen()->pixels();
        rt::BitmapData fresh(held.width(), held.height(), false, 0xFF000000);
        rt::render::renderStage(runner.stage(), fresh);
        return worstChannelDifference(held, fresh);
    };
    run("store set currentPath [0,0,105,0,1]\nstore set currentPathAccesMode [0,0,3,0,0]\n"
        "store set userName \"Ann\"\nstore set VideoShowed true\nrelaunch\nsettle\nframes 15\n");
    EXPECT_LE(worstDifference(), 2) << "the first page at rest, its animation playing";
    auto state = [&] {
        rt::Json s;
        runner.app().describeState(s);
        return s;
    };
    ASSERT_EQ(state()["currentPageNum"], 1);
    run("frames 3\ndown 267 240\nmove 230 250\nmove 190 262\nmove 150 270\nframes 2\n");
    ASSERT_EQ(state()["sheet"]["onMovement"], true);
    EXPECT_LE(worstDifference(), 2) << "the page held half turned";
    run("move 120 280\nmove 90 290\nframes 1\nup 90 290\nsettle\nframes 15\n");
    ASSERT_EQ(state()["currentPageNum"], 2);
    EXPECT_LE(worstDifference(), 2) << "the next page at rest";
}
