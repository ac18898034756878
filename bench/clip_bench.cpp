// Clips: reading a file, and the per-frame cost of advancing a busy illustration.
#include <benchmark/benchmark.h>

#include "runtime/clip/ClipTicker.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/sound/Sound.h"

namespace {

// A page-sized scene: `children` moving shapes over 300 frames, each child a clip of
// its own with a moving part, so every display frame moves 2 x children objects.
std::vector<std::uint8_t> busyClip(int children) {
    rt::ClipDocument doc;
    doc.width = 1239;
    doc.height = 2200;
    rt::ShapeSymbol dot;
    rt::Graphics::Command fill{}, circle{};
    fill.op = rt::Graphics::Command::Op::BeginFill;
    fill.fill.kind = rt::Fill::Kind::Solid;
    fill.fill.color = 0x808080;
    circle.op = rt::Graphics::Command::Op::Ellipse;
    circle.c = circle.d = 40;
    dot.commands = {fill, circle};
    // Tracks and the root name symbols by their position in this list, so the push order matters:
    // Dot is 0, Part 1, Scene 2.
    doc.symbols.push_back({"Dot", dot});
    // Only the middle key sets x and rotation; the outer two share the default values, so the
    // motion ends on the values it began with. moving(0, 40, 30) puts x 30 and rotation 90 at
    // frame 20.
    auto moving = [](int symbol, int frames, double dx) {
        rt::Track t;
        t.symbol = symbol;
        t.to = frames;
        rt::Keyframe a, b, c;
        b.frame = frames / 2;
        b.values.x = dx;
        b.values.rotation = 90;
        c.frame = frames;
        t.keys = {a, b, c};
        return t;
    };
    rt::TimelineSymbol part;
    part.frames = 40;
    part.tracks.push_back(moving(0, 40, 30));
    doc.symbols.push_back({"Part", part});
    rt::TimelineSymbol scene;
    scene.frames = 300;
    for (int i = 0; i < children; ++i) scene.tracks.push_back(moving(1, 300, 900));
    doc.symbols.push_back({"Scene", scene});
    doc.root = 2;
    rt::validateClip(doc);
    return rt::writeClip(doc);
}

// The clip is encoded once, ahead of the loop, so only loading is timed.
void BM_ReadClip(benchmark::State& state) {
    auto bytes = busyClip(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(rt::loadClipLibrary(bytes, "bench"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadClip)->Arg(50)->Arg(400);

void BM_AdvanceBusyClip(benchmark::State& state) {
    auto lib = rt::loadClipLibrary(busyClip(static_cast<int>(state.range(0))), "bench");
    // advanceClips() is handed no clip, so this one is held in a local until the loop ends.
    auto clip = rt::MovieClip::createRoot(lib);
    for (auto _ : state) rt::advanceClips();
    // A plain count, not a rate: 50 children give 100, one for each child and one for the dot
    // moving inside it.
    state.counters["objects"] = static_cast<double>(2 * state.range(0));
}
BENCHMARK(BM_AdvanceBusyClip)->Arg(50)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
