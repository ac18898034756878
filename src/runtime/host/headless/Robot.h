#pragma once
// Runs a parsed robot script against a running app: time moves only in its commands,
// input is delivered when its command runs (between frames), and `state` prints one
// JSON line to `out`.
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "runtime/host/AppRunner.h"
#include "runtime/host/HeldScreen.h"
#include "runtime/host/headless/RobotScript.h"

namespace rt {

class Robot {
public:
    // With the options' drawFrames, every frame is drawn into a held screen as the
    // window draws it.
    Robot(AppRunner& runner, std::ostream& out);

    // The wall time a frame took: the input delivered before it, its steps and, when
    // frames are drawn, its drawing; and the script line that ran it.
    struct FrameTime {
        double input = 0, steps = 0, drawing = 0;
        int line = 0;
        double seconds() const { return input + steps + drawing; }
    };
    // Called after every frame.
    using FrameWatch = std::function<void(const FrameTime&)>;
    void watchFrames(FrameWatch watch) { watch_ = std::move(watch); }
    const HeldScreen* screen() const { return screen_.get(); }

    // Throws RobotError naming the line of the first command that fails (the app's own
    // failures included).
    void run(const std::vector<RobotCommand>& script);

    static constexpr int kDefaultSettleFrames = 900;
    static constexpr double kFrameSeconds = 1.0 / 30;

private:
    void execute(const RobotCommand& c);
    void frames(int n);
    void frame();
    void settle(int most);
    void drag(double x1, double y1, double x2, double y2, int moves);
    void printState();
    void shot(const RobotCommand& c);
    template <class F>
    void input(F&& deliver);

    AppRunner& runner_;
    std::ostream& out_;
    std::unique_ptr<HeldScreen> screen_;
    FrameWatch watch_;
    double inputSeconds_ = 0;  // input delivered since the last frame
    int line_ = 0;             // of the command running
};

}  // namespace rt
