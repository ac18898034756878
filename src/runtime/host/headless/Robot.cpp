/*
 * Carries out parsed robot commands one after another on the runner's stage and app. Touches, text
 * and keys go straight to the stage between frames, and the time they take is added up until the
 * next frame reports it. Each frame steps the runner by a fixed 1/30 s, then draws into the held
 * screen if there is one, then tells the watcher. Commands the host does not know go to the app,
 * and whatever fails leaves as a RobotError with its script line.
 */
#include "runtime/host/headless/Robot.h"

#include <chrono>
#include <cmath>
#include <iostream>

#include "runtime/async/AsyncQueue.h"
#include "runtime/device/Accelerometer.h"
#include "runtime/device/AppLifecycle.h"
#include "runtime/host/Screenshot.h"

namespace rt {
namespace {

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

Robot::Robot(AppRunner& runner, std::ostream& out) : runner_(runner), out_(out) {
    if (runner.options().drawFrames)
        screen_ = std::make_unique<HeldScreen>(runner.stage().stageWidth(), runner.stage().stageHeight());
}

// The window delivers input inside the frame that follows it: it is that frame's cost.
template <class F>
void Robot::input(F&& deliver) {
    // The time is added, not stored, since several inputs may come before one frame; frame() sets
    // the sum back to 0.
    const auto start = std::chrono::steady_clock::now();
    deliver();
    inputSeconds_ += secondsSince(start);
}

void Robot::run(const std::vector<RobotCommand>& script) {
    for (const auto& c : script) {
        try {
            // Kept for frame(), which passes it to the watcher as the line that ran the frame.
            line_ = c.line;
            execute(c);
        } catch (const RobotError&) {
            // A RobotError is a std::exception too; without this earlier handler the next one
            // would wrap its message a second time.
            throw;
        } catch (const std::exception& e) {
            throw RobotError(c.line, c.words[0] + " failed: " + e.what());
        }
    }
}

void Robot::execute(const RobotCommand& c) {
    const std::string& name = c.words[0];
    // Arguments of host commands were checked by the parser, so for a parsed script these
    // conversions do not throw.
    auto num = [&](std::size_t i) { return robotNumber(c, i, "argument"); };
    Stage& stage = runner_.stage();
    // The app answers in two ways: false means it does not know the command, and true with a
    // message means it knows it but could not do it.
    if (!c.hostCommand) {
        std::string error;
        if (!runner_.app().robotCommand(c.words, c.text, error))
            throw RobotError(c.line, "unknown command '" + name + "'");
        if (!error.empty()) throw RobotError(c.line, error);
    } else if (name == "frames") {
        frames(robotCount(c, 1, "frame count"));
    } else if (name == "seconds") {
        // The slack keeps 0.1 s at three frames, not four, despite 0.1 * 30 > 3 in floats.
        frames(static_cast<int>(std::ceil(num(1) * 30 - 1e-9)));
    } else if (name == "settle") {
        settle(c.words.size() > 1 ? robotCount(c, 1, "frame limit") : kDefaultSettleFrames);
    } else if (name == "down") {
        input([&] { stage.touchDown(num(1), num(2)); });
    } else if (name == "move") {
        input([&] { stage.touchMove(num(1), num(2)); });
    } else if (name == "up") {
        input([&] { stage.touchUp(num(1), num(2)); });
    } else if (name == "tap") {
        // The frame between down and up lets the app see the finger held for one step before it
        // lifts.
        input([&] { stage.touchDown(num(1), num(2)); });
        frames(1);
        input([&] { stage.touchUp(num(1), num(2)); });
    } else if (name == "drag") {
        drag(num(1), num(2), num(3), num(4), robotCount(c, 5, "move count"));
    } else if (name == "tilt") {
        // The dereference relies on the parser having refused pose names that poseReading does not
        // know.
        input([&] { setAccelerationReading(*poseReading(c.words[1])); });
    } else if (name == "accel") {
        setAccelerationReading({num(1), num(2), num(3)});
    } else if (name == "type") {
        input([&] { stage.textInput(c.typedText()); });
    } else if (name == "key") {
        input([&] { stage.keyDown(c.words[1]); });
    } else if (name == "app") {
        input([&] { notifyActivation(c.words[1] == "activate"); });
    } else if (name == "relaunch") {
        runner_.relaunch();
    } else if (name == "shot") {
        shot(c);
    } else if (name == "state") {
        printState();
    }
}

void Robot::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void Robot::frame() {
    const auto start = std::chrono::steady_clock::now();
    // The step is fixed and does not follow the wall clock; the clock readings around it serve
    // only the watcher.
    runner_.frame(kFrameSeconds);
    const double steps = secondsSince(start);
    const auto drawStart = std::chrono::steady_clock::now();
    if (screen_) screen_->draw(runner_.stage());
    if (watch_) watch_({inputSeconds_, steps, secondsSince(drawStart), line_});
    inputSeconds_ = 0;
}

void Robot::settle(int most) {
    int run = 0;
    // Busy is asked before each frame, so an idle app runs none. Reaching the limit is only
    // reported on standard error; the script goes on.
    while (run < most && runner_.busy()) {
        frame();
        ++run;
    }
    asyncQueue().waitUnwaited();  // settled: what the app wrote for later is there
    if (runner_.busy())
        std::cerr << "robot: settle stopped after " << most << " frames with work still pending\n";
}

void Robot::drag(double x1, double y1, double x2, double y2, int moves) {
    Stage& stage = runner_.stage();
    input([&] { stage.touchDown(x1, y1); });
    for (int i = 1; i <= moves; ++i) {
        frames(1);
        // The last move lands exactly on the end point: 4 moves from x 0 to 100 give 25, 50, 75
        // and 100. With the frame before each move and the one before the lift, that drag takes 5
        // frames. `moves` must be at least 1 for a drag to move at all, which the parser ensures.
        const double t = static_cast<double>(i) / moves;
        input([&] { stage.touchMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t); });
    }
    frames(1);
    input([&] { stage.touchUp(x2, y2); });
}

void Robot::printState() {
    Json state;
    state["frame"] = runner_.frameNumber();
    runner_.app().describeState(state);
    // Flushed at once, because a program driving the robot may wait for this line before it sends
    // its next command.
    out_ << state.dump() << '\n' << std::flush;
}

void Robot::shot(const RobotCommand& c) {
    // The path is the rest of the line and not one word, so it may contain blanks.
    const std::string path = c.rest();
    std::string error;
    if (!writeScreenshot(runner_.stage(), path, error)) throw RobotError(c.line, error);
}

}  // namespace rt
