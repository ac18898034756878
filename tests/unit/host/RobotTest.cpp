/*
 * Runs scripts against a live runner and fake app, then checks three traces: the app's log for
 * what reached it, the output stream for the state lines, and the error for the script line at
 * fault. One runner serves a whole test, so frame numbers and output carry on from one script to
 * the next. Time passes only through commands that run frames, which makes each frame number
 * predictable.
 */
#include "runtime/host/headless/Robot.h"

#include <gtest/gtest.h>

#include <sstream>

#include "FakeApp.h"
#include "runtime/device/Accelerometer.h"

namespace {

using hosttest::FakeApp;

struct RobotRun : ::testing::Test {
    std::vector<std::string> log;
    std::ostringstream out;
    rt::HostOptions options;
    std::unique_ptr<rt::AppRunner> runner;

    RobotRun() {
        FakeApp::log = &log;
        options.width = 100;
        options.height = 200;
        options.headless = true;
        runner = std::make_unique<rt::AppRunner>(&hosttest::makeFakeApp, options, rt::makeNullSoundSystem("."));
        runner->start();
        // Drops the "start" noted by the line above, so tests see only what their scripts cause.
        log.clear();
    }
    ~RobotRun() override {
        // Ending the runner makes the app note "stop", so it goes while the log is still
        // installed.
        runner.reset();
        FakeApp::log = nullptr;
    }
    void run(const std::string& script) { rt::Robot(*runner, out).run(rt::parseRobotScript(script)); }
};

TEST_F(RobotRun, TimeMovesOnlyInItsCommands) {
    // At 30 frames a second, 0.1 s is 3 frames (10 to 13), while 0.11 s is 3.3 and rounds up to 4
    // (13 to 17).
    run("state\nframes 10\nstate\nseconds 0.1\nstate\nseconds 0.11\nstate\n");
    EXPECT_EQ(out.str(),
              "{\"frame\":0,\"fake\":1}\n{\"frame\":10,\"fake\":1}\n{\"frame\":13,\"fake\":1}\n"
              "{\"frame\":17,\"fake\":1}\n");
}

TEST_F(RobotRun, TouchesTapsAndDrags) {
    // The drag covers (30, 60) in 3 moves, so each adds (10, 20). Bare down, move and up take no
    // frame.
    run("down 1 2\nmove 3 4\nup 5 6\ntap 7 8\nstate\ndrag 0 0 30 60 3\nstate\n");
    EXPECT_EQ(log, (std::vector<std::string>{"down 1,2", "move 3,4", "up 5,6", "down 7,8", "up 7,8", "down 0,0",
                                             "move 10,20", "move 20,40", "move 30,60", "up 30,60"}));
    // A tap lasts one frame; a drag of N moves lasts N + 1.
    EXPECT_NE(out.str().find("{\"frame\":1,"), std::string::npos);
    // 1 frame for the tap and 3 + 1 for the drag.
    EXPECT_NE(out.str().find("{\"frame\":5,"), std::string::npos);
}

TEST_F(RobotRun, SettleWaitsForTweensUpToItsLimit) {
    // 0.5 s at 30 frames a second is due in frame 15, where settling stops.
    rt::tweens().delayedCall(0.5, [] {});
    run("settle\nstate\n");
    EXPECT_EQ(out.str(), "{\"frame\":15,\"fake\":1}\n");
    rt::tweens().delayedCall(100, [] {});
    // The 100 s call would need 3000 frames, so both settles end at their limits: 15 + 20 = 35,
    // then 900 more by default, 935. Reaching the limit is no error, as the next command still
    // runs.
    run("settle 20\nstate\nsettle\nstate\n");
    EXPECT_NE(out.str().find("{\"frame\":35,"), std::string::npos);
    EXPECT_NE(out.str().find("{\"frame\":935,"), std::string::npos);
}

TEST_F(RobotRun, KeysTextDeviceAndAppCommands) {
    run("type Ana María\nkey Return\ntilt rotatedLeft\npoke it\n");
    // The app adds "poke " before the full line it is handed, hence the doubled word.
    EXPECT_EQ(log, (std::vector<std::string>{"text Ana María", "key Return", "poke poke it"}));
    EXPECT_EQ(rt::accelerationReading().x, 1);
    run("accel 0 1 0\n");
    EXPECT_EQ(rt::accelerationReading().y, 1);
}

TEST_F(RobotRun, FaultsNameTheirLine) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    // Both scripts parse, since a word the host does not know may be the app's; the fault appears
    // only when the command runs.
    const Case cases[] = {
        {"frames 1\nfly\n", 2, "unknown command 'fly'"},
        {"frames 1\n\npoke\n", 3, "usage: poke WHAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            run(c.script);
            ADD_FAILURE() << "accepted";
        } catch (const rt::RobotError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(RobotRun, FailingWorkIsReportedAtTheCommandThatRanIt) {
    rt::asyncQueue().run([]() -> rt::AsyncQueue::Completion { throw std::runtime_error("bad bytes"); });
    try {
        run("state\nframes 3\n");
        ADD_FAILURE() << "accepted";
    } catch (const rt::RobotError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(std::string(e.what()).find("bad bytes"), std::string::npos) << e.what();
    }
}

TEST_F(RobotRun, RelaunchStartsTheAppAgain) {
    run("relaunch\nstate\n");
    EXPECT_EQ(log, (std::vector<std::string>{"stop", "start"}));
}

}  // namespace
