// The main thread's cost of a display frame while the intro video plays on a 1080x1920
// screen: taking the decoded frame that is due onto the plane (the upload), and that plus
// drawing the screen with the plane under the tree, next to one memcpy of a frame.
// Decoding runs on the stream's worker, on the window's real clock: each iteration first
// gives it time (untimed) to have the next frame ready, so only the main thread's own
// work is measured; the counter "fresh" is the share of iterations that did take a new
// frame (below 1 only when the worker fell behind).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "RatioReporter.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/sound/Sound.h"
#include "runtime/video/Video.h"

namespace {

constexpr int W = 1080, H = 1920;
constexpr double kFrame = 1.0 / 30;
const std::string kVideo = "file://" GW_SOURCE_DIR "/book/assets/movieclips/videoinicial.mp4";

struct Playing {
    rt::Stage stage{W, H};
    std::unique_ptr<rt::SoundSystem> sound = rt::makeNullSoundSystem("");
    std::unique_ptr<rt::VideoSystem> video;
    rt::VideoPlanePtr plane;
    rt::VideoStreamPtr stream;
    rt::BitmapDataPtr screen = std::make_shared<rt::BitmapData>(W, H, false, 0xFF000000);

    Playing() {
        rt::setSounds(sound.get());
        video = rt::makeFfmpegVideoSystem(stage, rt::VideoClock::Real);
        plane = video->firstPlane();
        plane->setViewport({0, 0, W, H});
        stream = video->openStream();
        plane->attachStream(stream);
        stream->play(kVideo);
    }
    ~Playing() {
        stream->close();
        video.reset();
        rt::setSounds(nullptr);
    }
    // The next frame's worth of decoding, off the clock.
    void letTheWorkerRun(benchmark::State& state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        state.ResumeTiming();
    }
    const rt::BitmapData* shown() const {
        auto b = std::dynamic_pointer_cast<rt::Bitmap>(stage.underlay());
        return b ? b->bitmapData().get() : nullptr;
    }
};

// One video frame's worth of playing; `draw` also draws the stage, as a frame of the window does.
void playFrames(benchmark::State& state, bool draw) {
    Playing p;
    int fresh = 0;
    for (auto _ : state) {
        p.letTheWorkerRun(state);
        const rt::BitmapData* before = p.shown();
        rt::sounds().advance(kFrame);
        p.video->advance(kFrame);
        if (draw) {
            rt::render::renderStage(p.stage, *p.screen);
            benchmark::DoNotOptimize(p.screen->data());
        }
        benchmark::ClobberMemory();
        fresh += p.shown() != before;
    }
    state.counters["fresh"] = double(fresh) / double(state.iterations());
}

void BM_VideoUpload(benchmark::State& state) { playFrames(state, false); }
void BM_VideoFrame(benchmark::State& state) { playFrames(state, true); }

void BM_MemcpyFrame(benchmark::State& state) { gwbench::memcpyFrames(state, W, H); }

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);
// 300 frames stay inside the 720-frame video, so a run never plays past its end.
BENCHMARK(BM_VideoUpload)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_VideoFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    gwbench::RatioReporter reporter;
    if (!gwbench::runBenchmarks(argc, argv, reporter)) return 1;
    reporter.printRatio("video upload/memcpy ratio", "BM_VideoUpload", "BM_MemcpyFrame");
    reporter.printRatio("video frame/memcpy ratio", "BM_VideoFrame", "BM_MemcpyFrame");
    return 0;
}
