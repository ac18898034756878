// The main thread's share of a page's thumbnail: the screen drawn whole and then shrunk
// (as it was taken before) against the screen drawn once at the thumbnail's size. The
// page is the book's shared background and frame, scaled to the screen as pages show them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "RatioReporter.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/files/Files.h"
#include "runtime/render/Image.h"
#include "runtime/render/Render.h"

namespace {

// Both sides divide by 10 without remainder, so the thumbnails below are exactly 108 x 192 and
// match the 0.1 scaling.
constexpr int W = 1080;
constexpr int H = 1920;

const std::filesystem::path kCommon = std::filesystem::path(GW_SOURCE_DIR) / "book/assets/common";

// Reads and decodes the file on each call, with no cache, so it is called only while a Page is
// being built.
rt::BitmapDataPtr bookPicture(const char* name) { return rt::render::decodeImage(rt::readFile(kCommon / name)); }

// The scene all three thumbnail benchmarks draw. Each builds it once before its loop, so decoding
// the pictures is not timed.
struct Page {
    rt::Stage stage{W, H};
    Page() {
        auto app = rt::make<rt::Sprite>();
        for (const char* name : {"backA512.png", "frame512.png"}) {
            auto b = rt::make<rt::Bitmap>(bookPicture(name), true);
            // Width and height are scaled separately, so the picture fills the screen whatever its
            // proportions: one 540 wide would get 2. The cast keeps the division from truncating.
            b->setScaleX(double(W) / b->bitmapData()->width());
            b->setScaleY(double(H) / b->bitmapData()->height());
            app->addChild(b);
        }
        // Added after the two stretched pictures and left at its own size, with its corner at x
        // 940, y 60.
        auto badge = rt::make<rt::Bitmap>(bookPicture("MapSelectPage.png"), true);
        badge->setPosition(W - 140, 60);
        app->addChild(badge);
        stage.addChild(app);
    }
};

void BM_ThumbnailWholeScreenShrunk(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        rt::BitmapData screen(W, H, false, 0xFF000000);
        rt::render::renderStage(page.stage, screen);
        rt::BitmapData thumb(W / 10, H / 10, false, 0xFF000000);
        // A Bitmap holds its data by shared pointer while screen is a local, so a second
        // BitmapData is made from it. That cost counts towards this way of taking a thumbnail.
        rt::Bitmap screenBitmap(std::make_shared<rt::BitmapData>(screen), true);
        rt::render::drawInto(thumb, screenBitmap, rt::Matrix::scaling(0.1, 0.1));
        benchmark::DoNotOptimize(thumb.data());
    }
}

// Draws the stage straight into the small buffer, with the matrix taking 1080 x 1920 down to 108 x
// 192, so no full-size buffer is needed.
void BM_ThumbnailDrawnSmall(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        rt::BitmapData thumb(W / 10, H / 10, false, 0xFF000000);
        rt::render::renderStageInto(page.stage, thumb, rt::Matrix::scaling(0.1, 0.1));
        benchmark::DoNotOptimize(thumb.data());
    }
}

// Differs from the one above only in calling renderStageSmall, which is also what
// ORVENG::captureThumbNail uses.
void BM_ThumbnailDrawnQuick(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        rt::BitmapData thumb(W / 10, H / 10, false, 0xFF000000);
        rt::render::renderStageSmall(page.stage, thumb, rt::Matrix::scaling(0.1, 0.1));
        benchmark::DoNotOptimize(thumb.data());
    }
}

// The yardstick for the ratios printed in main: it is given the full screen size, not the
// thumbnail's.
void BM_MemcpyFrame(benchmark::State& state) { gwbench::memcpyFrames(state, W, H); }

BENCHMARK(BM_ThumbnailWholeScreenShrunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailDrawnSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailDrawnQuick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// A failed run returns 1 before any ratio is printed.
int main(int argc, char** argv) {
    gwbench::RatioReporter reporter;
    if (!gwbench::runBenchmarks(argc, argv, reporter)) return 1;
    // Results are picked by name, so these strings must follow any renaming of the benchmark
    // functions.
    reporter.printRatio("thumbnail drawn small/memcpy ratio", "BM_ThumbnailDrawnSmall", "BM_MemcpyFrame");
    reporter.printRatio("thumbnail drawn quick/memcpy ratio", "BM_ThumbnailDrawnQuick", "BM_MemcpyFrame");
    reporter.printRatio("thumbnail whole screen/memcpy ratio", "BM_ThumbnailWholeScreenShrunk", "BM_MemcpyFrame");
    return 0;
}
