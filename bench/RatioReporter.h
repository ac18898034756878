#pragma once
// Figures given as a ratio to one full-screen memcpy: the console output as usual,
// with each benchmark's time per iteration kept for the ratio printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gwbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    std::set<std::string> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the benchmark.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !medians.count(r.run_name.function_name))
                seconds[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians.insert(r.run_name.function_name);
                seconds[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "label: time(name) / time(base)", or why it cannot.
    void printRatio(const char* label, const char* name, const char* base) const {
        const auto part = seconds.find(name), whole = seconds.find(base);
        if (part == seconds.end() || whole == seconds.end() || whole->second <= 0) {
            std::printf("%s: not measured (run both %s and %s)\n", label, name, base);
            return;
        }
        std::printf("%s: %.4g\n", label, part->second / whole->second);
    }
};

// Runs the benchmarks the command line asks for through the reporter; false (after saying
// why) when the command line holds arguments Google Benchmark does not know.
inline bool runBenchmarks(int argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// The q-quantile (0 to 1) of frame times or the like; v is not empty.
inline double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * double(v.size())))];
}

// One frame of w x h 32-bit pixels copied per iteration.
inline void memcpyFrames(benchmark::State& state, int w, int h) {
    std::vector<std::uint32_t> from(std::size_t(w) * h, 0xFF336699), to(std::size_t(w) * h);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace gwbench
