// Every frame of a reading at 1080x1920, drawn as the window host draws it (into a
// held screen, repainting what changed), timed from the input that came before it to
// the end of its drawing. Prints the frames' p50, p99 and worst as multiples of one
// full-screen memcpy measured in the same run, and how many frames miss 30 and 60
// frames a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <sstream>
#include <vector>

#include "RatioReporter.h"
#include "ReaderRun.h"
#include "runtime/files/Files.h"
#include "runtime/host/headless/Robot.h"
#include "runtime/host/headless/RobotScript.h"

namespace {

constexpr int W = 1080;
constexpr int H = 1920;

const std::filesystem::path kSource = GW_SOURCE_DIR;

struct TimedFrame {
    rt::Robot::FrameTime time;
    std::size_t index = 0;  // in its play
};
std::vector<TimedFrame>& timedFrames() {
    static std::vector<TimedFrame> all;
    return all;
}
std::vector<std::string> scriptLines;

std::string stateAtEnd;

void BM_ReaderFrames(benchmark::State& state) {
    // READER_FRAMES_SCRIPT=FILE plays another script, to look at a few frames apart.
    const char* other = std::getenv("READER_FRAMES_SCRIPT");
    const std::string text = rt::readTextFile(other ? std::filesystem::path(other) : kSource / "bench/reader_frames.robot");
    const auto script = rt::parseRobotScript(text);
    scriptLines.clear();
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) scriptLines.push_back(l);
    for (auto _ : state) {
        gwbench::ReaderRun run("gloamwick-reader-frames", W, H);
        std::ostringstream out;
        rt::Robot robot(run.runner, out);
        std::size_t frames = 0;
        robot.watchFrames([&](const rt::Robot::FrameTime& t) { timedFrames().push_back({t, frames++}); });
        robot.run(script);
        stateAtEnd = out.str();
    }
}

void BM_MemcpyFrame(benchmark::State& state) { gwbench::memcpyFrames(state, W, H); }

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

using gwbench::quantile;

}  // namespace

int main(int argc, char** argv) {
    gwbench::RatioReporter reporter;
    if (!gwbench::runBenchmarks(argc, argv, reporter)) return 1;
    std::vector<double> all;
    for (const TimedFrame& f : timedFrames()) all.push_back(f.time.seconds());
    const auto memcpy = reporter.seconds.find("BM_MemcpyFrame");
    if (all.empty() || memcpy == reporter.seconds.end() || memcpy->second <= 0) {
        std::printf("reader frames: not measured (run both BM_ReaderFrames and BM_MemcpyFrame)\n");
        return 0;
    }
    const double m = memcpy->second;
    const auto over = [&](double s) { return std::count_if(all.begin(), all.end(), [s](double f) { return f > s; }); };
    std::printf("reader frames: p50 %.3g, p99 %.3g, worst %.3g memcpy frames (one memcpy %.3f ms)\n",
                quantile(all, 0.5) / m, quantile(all, 0.99) / m, quantile(all, 1.0) / m, m * 1e3);
    std::printf("reader frames: %zu frames, %ld over 16.7 ms, %ld over 33.3 ms, worst %.1f ms\n", all.size(),
                long(over(1.0 / 60)), long(over(1.0 / 30)), quantile(all, 1.0) * 1e3);
    // The main thread's steps alone (queue completions, clips, listeners, sounds...), to
    // tell their share from the drawing's.
    std::vector<double> steps;
    for (const TimedFrame& f : timedFrames()) steps.push_back(f.time.steps);
    const double stepsOver = 20 * m;
    std::printf("reader steps: p99 %.3g, worst %.3g memcpy frames; %ld frames with steps over 20 memcpy frames\n",
                quantile(steps, 0.99) / m, quantile(steps, 1.0) / m,
                long(std::count_if(steps.begin(), steps.end(), [&](double s) { return s > stepsOver; })));
    std::printf("reader state at the end: %.400s\n", stateAtEnd.c_str());
    // The worst frames, to tell what they are: READER_FRAMES_WORST=N lists N of them.
    auto worst = timedFrames();
    std::sort(worst.begin(), worst.end(),
              [](const TimedFrame& a, const TimedFrame& b) { return a.time.seconds() > b.time.seconds(); });
    const char* listed = std::getenv("READER_FRAMES_WORST");
    const std::size_t n = std::min(worst.size(), std::size_t(listed ? std::atoi(listed) : 10));
    for (std::size_t i = 0; i < n; ++i) {
        const auto& f = worst[i];
        const int line = f.time.line;
        const std::string cmd = line > 0 && std::size_t(line) <= scriptLines.size() ? scriptLines[line - 1] : "";
        std::printf("  %6.2f ms (input %.2f, steps %.2f, drawing %.2f) frame %zu, line %d: %s\n",
                    f.time.seconds() * 1e3, f.time.input * 1e3, f.time.steps * 1e3, f.time.drawing * 1e3, f.index,
                    line, cmd.c_str());
    }
    return 0;
}
