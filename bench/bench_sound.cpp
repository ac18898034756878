// Streaming decode of an MP3 as the SDL backend's mixer effect does it, a device buffer at a
// time: the audio thread's cost per playing sound. "audio_s" counts seconds of sound decoded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/sound/decoder/AudioDecoder.h"

namespace {

const std::string kTone =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures/sound/assets/sounds/ambient2.mp3")
        .string();

void BM_DecodeMp3InDeviceBuffers(benchmark::State& state) {
    std::string error;
    auto decoder = rt::audio::AudioDecoder::open(kTone, 44100, 2, error);
    if (!decoder) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<float> buffer(1024 * 2);
    long long frames = 0;
    for (auto _ : state) {
        int got = decoder->read(buffer.data(), 1024);
        if (got < 1024) decoder->seek(0);
        frames += got;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["audio_s"] = benchmark::Counter(static_cast<double>(frames) / 44100, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeMp3InDeviceBuffers);

}  // namespace
BENCHMARK_MAIN();
