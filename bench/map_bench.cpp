// The story map: building it (121 nodes, 125 lines, strip, menu, label) and one frame of
// a scroll on a 1080 x 1920 screen held on its side (a 1920 x 1080 map), every page
// reached, next to one memcpy of a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "orv/Content.h"
#include "orv/Device.h"
#include "orv/PageCommonAssets.h"
#include "orv/Path.h"
#include "orv/Status.h"
#include "orv/StoryGraph.h"
#include "pages/PageClasses.h"
#include "pages/PageMapBook.h"
#include "runtime/display/Stage.h"
#include "runtime/files/Folders.h"
#include "runtime/render/Render.h"

namespace {

constexpr int W = 1080;
constexpr int H = 1920;

struct MapWorld {
    rt::Stage stage{W, H};
    rt::BitmapData screen{W, H, false};
    rt::SpritePtr turned = rt::make<rt::Sprite>();
    rt::SpritePtr mapContainer = rt::make<rt::Sprite>();
    std::unique_ptr<orv::Status> status;
    std::unique_ptr<orv::Content> content;
    std::unique_ptr<orv::Device> device;
    std::unique_ptr<orv::Path> path;
    std::vector<const pages::PageClass*> classes;
    std::vector<rt::BitmapPtr> thumbs;

    MapWorld() {
        const std::filesystem::path source = GW_SOURCE_DIR;
        // The process's own: benches run side by side would share a store.
        const auto data = std::filesystem::temp_directory_path() / ("gloamwick-map-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        rt::setFolders(rt::desktopFolders(source / "book", data));
        orv::PageCommonAssets::init();
        status = std::make_unique<orv::Status>("map-bench");
        content = std::make_unique<orv::Content>(*status, W, H, double(H) / W / 1.775);
        content->loadLanguage("en");
        device = std::make_unique<orv::Device>(&stage, nullptr);
        device->deviceOrientation = "rotatedLeft";
        path = std::make_unique<orv::Path>(orv::storyPaths(), orv::storyAccessibilities(), 1);
        path->INITIAL_PAGE_NUMBER = 105;
        for (int page = 0; page < orv::PAGE_COUNT; ++page) path->pushStep(page, orv::ACCESMODE_JUMP);
        path->currentPageNum = 58;
        for (const auto& cls : pages::pageClassTable()) classes.push_back(&cls);
        thumbs.assign(classes.size(), nullptr);
        // The map lies on the screen as it does on the left side.
        mapContainer->graphics().beginFill(0x000000, 1);
        mapContainer->graphics().drawRect(0, 0, H, W);
        mapContainer->graphics().endFill();
        turned->setRotation(90);
        turned->setPosition(W, 0);
        turned->addChild(mapContainer);
        stage.addChild(turned);
    }
    std::unique_ptr<pages::PageMapBook> build(unsigned width = W) {
        return std::make_unique<pages::PageMapBook>(&stage, device.get(), status.get(), content.get(),
                                                    mapContainer.get(), path.get(), classes, &thumbs, width, H,
                                                    nullptr);
    }
};

MapWorld& world() {
    static MapWorld w;
    return w;
}

// The first map of a run: the strip's pictures are smoothed to the map's height (a map one
// pixel lower every other time, so none is kept from the one before).
void BM_MapBuildFirst(benchmark::State& state) {
    MapWorld& w = world();
    unsigned frame = 0;
    for (auto _ : state) {
        auto map = w.build(W - (frame++ & 1));
        map->updateVisiblePath();
        benchmark::DoNotOptimize(map.get());
        map.reset();
    }
}

// A map built again at the same size, as after a restart.
void BM_MapBuild(benchmark::State& state) {
    MapWorld& w = world();
    for (auto _ : state) {
        auto map = w.build();
        map->updateVisiblePath();
        benchmark::DoNotOptimize(map.get());
        map.reset();
    }
}

// The strip moving under the finger: a new whole-pixel x every frame, as the drag's tween
// gives it.
void BM_MapScrollFrame(benchmark::State& state) {
    MapWorld& w = world();
    auto map = w.build();
    map->updateVisiblePath();
    map->show(true);
    const double from = map->mapPathContainer->x();
    rt::render::renderStage(w.stage, w.screen);
    int frame = 0;
    for (auto _ : state) {
        map->mapPathContainer->setX(from + 13.0 * (frame++ % 60));
        rt::render::renderStage(w.stage, w.screen);
        benchmark::DoNotOptimize(w.screen.data());
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyFrame(benchmark::State& state) { gwbench::memcpyFrames(state, W, H); }

BENCHMARK(BM_MapBuildFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    gwbench::RatioReporter reporter;
    if (!gwbench::runBenchmarks(argc, argv, reporter)) return 1;
    reporter.printRatio("first map build/memcpy ratio", "BM_MapBuildFirst", "BM_MemcpyFrame");
    reporter.printRatio("map build again/memcpy ratio", "BM_MapBuild", "BM_MemcpyFrame");
    reporter.printRatio("map scroll frame/memcpy ratio", "BM_MapScrollFrame", "BM_MemcpyFrame");
    return 0;
}
