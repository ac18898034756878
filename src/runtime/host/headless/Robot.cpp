#include "runtime/host/headless/Robot.h"

#include <cmath>
#include <iostream>

#include "runtime/device/Accelerometer.h"
#include "runtime/device/AppLifecycle.h"
#include "runtime/host/Screenshot.h"

namespace rt {

void Robot::run(const std::vector<RobotCommand>& script) {
    for (const auto& c : script) {
        try {
            execute(c);
        } catch (const RobotError&) {
            throw;
        } catch (const std::exception& e) {
            throw RobotError(c.line, c.words[0] + " failed: " + e.what());
        }
    }
}

void Robot::execute(const RobotCommand& c) {
    const std::string& name = c.words[0];
    auto num = [&](std::size_t i) { return robotNumber(c, i, "argument"); };
    Stage& stage = runner_.stage();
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
        stage.touchDown(num(1), num(2));
    } else if (name == "move") {
        stage.touchMove(num(1), num(2));
    } else if (name == "up") {
        stage.touchUp(num(1), num(2));
    } else if (name == "tap") {
        stage.touchDown(num(1), num(2));
        frames(1);
        stage.touchUp(num(1), num(2));
    } else if (name == "drag") {
        drag(num(1), num(2), num(3), num(4), robotCount(c, 5, "move count"));
    } else if (name == "tilt") {
        setAccelerationReading(*poseReading(c.words[1]));
    } else if (name == "accel") {
        setAccelerationReading({num(1), num(2), num(3)});
    } else if (name == "type") {
        stage.textInput(c.typedText());
    } else if (name == "key") {
        stage.keyDown(c.words[1]);
    } else if (name == "app") {
        notifyActivation(c.words[1] == "activate");
    } else if (name == "relaunch") {
        runner_.relaunch();
    } else if (name == "shot") {
        shot(c);
    } else if (name == "state") {
        printState();
    }
}

void Robot::frames(int n) {
    for (int i = 0; i < n; ++i) runner_.frame(kFrameSeconds);
}

void Robot::settle(int most) {
    int run = 0;
    while (run < most && runner_.busy()) {
        runner_.frame(kFrameSeconds);
        ++run;
    }
    if (runner_.busy())
        std::cerr << "robot: settle stopped after " << most << " frames with work still pending\n";
}

void Robot::drag(double x1, double y1, double x2, double y2, int moves) {
    Stage& stage = runner_.stage();
    stage.touchDown(x1, y1);
    for (int i = 1; i <= moves; ++i) {
        frames(1);
        const double t = static_cast<double>(i) / moves;
        stage.touchMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    frames(1);
    stage.touchUp(x2, y2);
}

void Robot::printState() {
    Json state;
    state["frame"] = runner_.frameNumber();
    runner_.app().describeState(state);
    out_ << state.dump() << '\n' << std::flush;
}

void Robot::shot(const RobotCommand& c) {
    const std::string path = c.rest();
    std::string error;
    if (!writeScreenshot(runner_.stage(), path, error)) throw RobotError(c.line, error);
}

}  // namespace rt
