// The cost of one full-screen frame of a page turn, next to one memcpy of a frame.
// The frame is what the sheet shows mid-turn: the staying page, the revealed page
// clipped to the uncovered region, the turned back of the page clipped to the flap,
// and the shadow band along the fold in darken mode, clipped to both.
//
// Two scenes: a synthetic one built from bare display objects, and the real sheet
// (orv::Pager over two orv::Page objects built from the book's shared pictures, in
// the screen's container tree, their over-sheet layers frozen as the shell does).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "orv/Page.h"
#include "orv/PageCommonAssets.h"
#include "orv/Pager.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/files/Files.h"
#include "runtime/render/Image.h"
#include "runtime/render/Render.h"

namespace {

constexpr int W = 1080;
constexpr int H = 1920;

rt::BitmapDataPtr pagePicture(std::uint32_t tint) {
    // Not flat: a flat colour would flatter any compressor-like fast path.
    auto b = std::make_shared<rt::BitmapData>(W, H, false);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) b->data()[y * W + x] = 0xFF000000u | (tint ^ (std::uint32_t(x * 7 + y * 3) & 0x3F3F3F));
    b->markChanged();
    return b;
}

// A frame of the back-turn start, corner at (-W/2, 0.85 H): the four-sided flap.
struct TurnScene {
    rt::Stage stage{W, H};
    rt::BitmapData screen{W, H, false};
    rt::BitmapPtr page1, page2, flap;
    rt::ShapePtr band;

    explicit TurnScene(bool withPage1 = true, bool withPage2 = true, bool withFlap = true, bool withBand = true) {
        const rt::Point p{-0.5 * W, 0.85 * H};
        const double alpha = 0.35185, foot = 244.4;
        const rt::Point r1{foot, H}, r2{W, H}, r3{W, 0}, r4{585.73, 0}, r5{59.2, 0};
        auto book = rt::make<rt::Sprite>();
        auto pager = rt::make<rt::Sprite>();
        stage.addChild(book);
        stage.addChild(pager);
        page1 = rt::make<rt::Bitmap>(pagePicture(0x806040));
        page2 = rt::make<rt::Bitmap>(pagePicture(0x405080));
        page2->setClipPolygon({r1, r2, r3, r4});
        if (withPage1) book->addChild(page1);
        if (withPage2) book->addChild(page2);

        flap = rt::make<rt::Bitmap>(pagePicture(0xA09070), true);
        flap->setRotation(rt::radiansToDegrees(alpha));
        flap->setPosition(H * std::sin(alpha) + p.x, H - H * std::cos(alpha) + p.y - H);
        flap->setClipPolygon({p, r1, r4, r5});
        if (withFlap) pager->addChild(flap);

        band = rt::make<rt::Shape>();
        const double length = H * 1.4142135623730951, thick = 256;
        band->graphics().beginGradientFill(rt::GradientType::Linear,
                                           {{0xBBAAAA, 0, 0}, {0x353535, 1, 130}, {0x998888, 0, 255}},
                                           rt::Matrix::gradientBox(length, thick, rt::kPi / 2));
        band->graphics().drawRect(0, 0, length, thick);
        band->setBlendMode(rt::BlendMode::Darken);
        const double theta = std::atan2(r4.y - r1.y, r4.x - r1.x);
        band->setRotation(rt::radiansToDegrees(theta));
        band->setPosition(foot + thick / 2 * std::sin(theta), H - thick / 2 * std::cos(theta));
        band->setClipPolygon({p, r1, r2, r3, r5});
        if (withBand) pager->addChild(band);
    }
};

void drawFrames(benchmark::State& state, TurnScene& scene) {
    for (auto _ : state) {
        rt::render::renderStage(scene.stage, scene.screen);
        benchmark::DoNotOptimize(scene.screen.data());
        benchmark::ClobberMemory();
    }
}

void BM_PageTurnFrame(benchmark::State& state) {
    TurnScene scene;
    drawFrames(state, scene);
}

void BM_FramePart_Page(benchmark::State& state) {
    TurnScene scene(true, false, false, false);
    drawFrames(state, scene);
}
void BM_FramePart_ClippedPage(benchmark::State& state) {
    TurnScene scene(false, true, false, false);
    drawFrames(state, scene);
}
void BM_FramePart_TurnedFlap(benchmark::State& state) {
    TurnScene scene(false, false, true, false);
    drawFrames(state, scene);
}
void BM_FramePart_DarkenBand(benchmark::State& state) {
    TurnScene scene(false, false, false, true);
    drawFrames(state, scene);
}

void BM_MemcpyFrame(benchmark::State& state) { gwbench::memcpyFrames(state, W, H); }


// ---- The real sheet ----

const std::filesystem::path kCommon =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "book/assets/common";

rt::BitmapDataPtr bookPicture(const char* name) { return rt::render::decodeImage(rt::readFile(kCommon / name)); }

// A text page as the catalogue builds one: a background layer, a layer with the
// frame, and one small picture in an over-sheet layer.
class BenchPage : public orv::Page {
public:
    BenchPage(rt::Sprite* app, rt::Sprite* book, rt::Sprite* over, int num, unsigned back)
        : orv::Page(app, book, over, W, H, num, {book, book, over}) {
        auto background = rt::make<rt::Sprite>(), framed = rt::make<rt::Sprite>(), top = rt::make<rt::Sprite>();
        addBackgroundBookContainer(nullptr, background.get(), back);
        addFrameBookContainer(orv::PageCommonAssets::Frame512, framed.get());
        auto badge = rt::make<rt::Bitmap>(bookPicture("MapSelectPage.png"), true);
        badge->setPosition(W - 140, 60);
        top->addChild(badge);
        layers = {background, framed, top};
    }
};

struct RealSheet {
    rt::Stage stage{W, H};
    // Shared, as the host holds its screen: a frame then repaints only what changed.
    rt::BitmapDataPtr screenData = std::make_shared<rt::BitmapData>(W, H, false);
    rt::BitmapData& screen = *screenData;
    rt::SpritePtr app = rt::make<rt::Sprite>(), book = rt::make<rt::Sprite>(), pagerBox = rt::make<rt::Sprite>(),
                  over = rt::make<rt::Sprite>(), root = rt::make<rt::Sprite>();
    std::unique_ptr<BenchPage> page1, page2;
    std::unique_ptr<orv::Pager> pager;
    int frame = 0;

    RealSheet() {
        using orv::PageCommonAssets;
        PageCommonAssets::BackA512 = bookPicture("backA512.png");
        PageCommonAssets::BackB512 = bookPicture("backB512.png");
        PageCommonAssets::Frame512 = bookPicture("frame512.png");
        PageCommonAssets::BackPage = bookPicture("backPageLow.png");
        // The screen's containers as the shell lays them out.
        const double s = double(H) / W / 1.775;
        app->setScaleX(s);
        app->setPosition(W * (1 - s) / 2, 0);
        app->addChild(book);
        root->addChild(app);
        root->addChild(pagerBox);
        root->addChild(over);
        stage.addChild(root);
        page1 = std::make_unique<BenchPage>(app.get(), book.get(), over.get(), 10, 0);
        page2 = std::make_unique<BenchPage>(app.get(), book.get(), over.get(), 11, 1);
        page1->load();
        page2->load();
        pager = std::make_unique<orv::Pager>(&stage, pagerBox.get(), book.get(), W, H, 20,
                                             rt::make<rt::Bitmap>(PageCommonAssets::BackPage), nullptr);
        // A forward drag as the shell starts one.
        pager->setPages(page1.get(), page2.get());
        pager->sheetMoveTo(W - 1, H - 1);
        pager->setSheetOnMovement(true);
        pager->freezePages(true);
        move();
        rt::render::renderStage(stage, screen);  // the first frame of a turn builds what later ones reuse
    }
    // The finger half way across, moving a little every frame.
    void move() {
        const double wobble = (frame++ & 1) ? 6 : 0;
        pager->sheetMoveTo(560 + wobble, 1750 - wobble);
    }
};

void BM_RealTurnFrame(benchmark::State& state) {
    static RealSheet sheet;
    for (auto _ : state) {
        sheet.move();
        rt::render::renderStage(sheet.stage, sheet.screen);
        benchmark::DoNotOptimize(sheet.screen.data());
        benchmark::ClobberMemory();
    }
}

// The corner held still (a dead pass at rest, a finger that stops).
void BM_RealTurnFrameAtRest(benchmark::State& state) {
    static RealSheet sheet;
    for (auto _ : state) {
        rt::render::renderStage(sheet.stage, sheet.screen);
        benchmark::DoNotOptimize(sheet.screen.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RealTurnFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealTurnFrameAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTurnFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePart_Page)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePart_ClippedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePart_TurnedFlap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePart_DarkenBand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    gwbench::RatioReporter reporter;
    if (!gwbench::runBenchmarks(argc, argv, reporter)) return 1;
    reporter.printRatio("turn/memcpy ratio", "BM_RealTurnFrame", "BM_MemcpyFrame");
    reporter.printRatio("synthetic turn/memcpy ratio", "BM_PageTurnFrame", "BM_MemcpyFrame");
    return 0;
}
