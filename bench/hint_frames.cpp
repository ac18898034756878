// The frames of the new reader's hint (the corner lifting and falling back on the intro
// page) next to the frames of a drag from the same corner, both at 1080x1920 and drawn as
// the window host draws them. The hint must cost what a drag costs: the page under the
// sheet is frozen once, not redrawn each frame. Prints each one's p50 and worst as
// multiples of one full-screen memcpy measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "ReaderRun.h"
#include "runtime/host/headless/Robot.h"
#include "runtime/host/headless/RobotScript.h"

namespace {

constexpr int W = 1080;
constexpr int H = 1920;

// A reader who has seen the intro and given a name, on the intro page, untouched since.
constexpr const char* kOnTheIntro =
    "store set VideoShowed true\nstore set userName \"Ann\"\nrelaunch\nsettle\n";

std::vector<double> hintFrames, dragFrames;

// Runs `prepare` unwatched, then times every frame of `watched`.
std::vector<double> timeFrames(const std::string& prepare, const std::string& watched) {
    gwbench::ReaderRun run("gloamwick-hint-frames", W, H);
    std::ostringstream out;
    rt::Robot robot(run.runner, out);
    robot.run(rt::parseRobotScript(prepare));
    std::vector<double> frames;
    robot.watchFrames([&](const rt::Robot::FrameTime& t) { frames.push_back(t.seconds()); });
    robot.run(rt::parseRobotScript(watched));
    return frames;
}

void BM_HintFrames(benchmark::State& state) {
    for (auto _ : state) {
        // The tap starts the 6 s wait afresh; the hint's 34 frames follow it.
        auto frames = timeFrames(std::string(kOnTheIntro) + "tap 540 300\nseconds 5.9\n", "frames 40\n");
        hintFrames.insert(hintFrames.end(), frames.begin(), frames.end());
    }
}

void BM_DragFrames(benchmark::State& state) {
    std::string drag = "down 1070 1900\nframes 1\n";
    for (int x = 1060; x >= 700; x -= 10) drag += "move " + std::to_string(x) + " 1900\nframes 1\n";
    for (auto _ : state) {
        auto frames = timeFrames(kOnTheIntro, drag);
        dragFrames.insert(dragFrames.end(), frames.begin(), frames.end());
    }
}

void BM_MemcpyFrame(benchmark::State& state) { gwbench::memcpyFrames(state, W, H); }

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintFrames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DragFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

using gwbench::quantile;

}  // namespace

int main(int argc, char** argv) {
    gwbench::RatioReporter reporter;
    if (!gwbench::runBenchmarks(argc, argv, reporter)) return 1;
    const auto memcpy = reporter.seconds.find("BM_MemcpyFrame");
    if (memcpy == reporter.seconds.end() || memcpy->second <= 0) {
        std::printf("hint frames: not measured (run BM_MemcpyFrame with the others)\n");
        return 0;
    }
    const double m = memcpy->second;
    const auto print = [m](const char* name, const std::vector<double>& frames) {
        if (frames.empty()) return;
        std::printf("%s: %zu frames, p50 %.3g, worst %.3g memcpy frames (worst %.2f ms)\n", name, frames.size(),
                    quantile(frames, 0.5) / m, quantile(frames, 1.0) / m, quantile(frames, 1.0) * 1e3);
    };
    print("hint frames", hintFrames);
    print("drag frames", dragFrames);
    return 0;
}
