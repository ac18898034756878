// The cost of one finger move on a scratch page at 1080x1920: erasing one stroke
// segment from the mask, next to one memcpy of a frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "RatioReporter.h"
#include "pages/ScratchMask.h"

namespace {

constexpr int W = 1080, H = 1920;

// A finger crossing the picture in a zigzag, about 15 pixels a move (a brisk scratch
// at 30 moves a second).
void BM_ScratchSegment(benchmark::State& state) {
    pages::ScratchMask mask(W, H, W / 7.0);
    double t = 0;
    mask.moveTo(W / 2.0, 100);
    for (auto _ : state) {
        t += 1;
        const double x = W / 2.0 + 400 * std::sin(t / 20), y = 100 + std::fmod(t * 3, H - 200);
        benchmark::DoNotOptimize(mask.lineTo(x, y));
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyFrame(benchmark::State& state) { gwbench::memcpyFrames(state, W, H); }

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScratchSegment)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    gwbench::RatioReporter reporter;
    if (!gwbench::runBenchmarks(argc, argv, reporter)) return 1;
    reporter.printRatio("scratch segment/memcpy ratio", "BM_ScratchSegment", "BM_MemcpyFrame");
    return 0;
}
