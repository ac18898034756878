#pragma once
// Runs a parsed robot script against a running app: time moves only in its commands,
// input is delivered when its command runs (between frames), and `state` prints one
// JSON line to `out`.
#include <ostream>
#include <vector>

#include "runtime/host/AppRunner.h"
#include "runtime/host/headless/RobotScript.h"

namespace rt {

class Robot {
public:
    Robot(AppRunner& runner, std::ostream& out) : runner_(runner), out_(out) {}

    // Throws RobotError naming the line of the first command that fails (the app's own
    // failures included).
    void run(const std::vector<RobotCommand>& script);

    static constexpr int kDefaultSettleFrames = 900;
    static constexpr double kFrameSeconds = 1.0 / 30;

private:
    void execute(const RobotCommand& c);
    void frames(int n);
    void settle(int most);
    void drag(double x1, double y1, double x2, double y2, int moves);
    void printState();
    void shot(const RobotCommand& c);

    AppRunner& runner_;
    std::ostream& out_;
};

}  // namespace rt
