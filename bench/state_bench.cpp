// The reader's persistent state: a durable store write (the path is saved after every
// page change) and a thumbnail's save and load (one per page reached, 121 at start-up).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "orv/PageCommonAssets.h"
#include "orv/Status.h"
#include "orv/ThumbnailFile.h"
#include "runtime/files/Folders.h"

namespace {

std::filesystem::path benchFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gwbench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

void BM_SavePath(benchmark::State& state) {
    auto dir = benchFolder();
    rt::setFolders(rt::desktopFolders(dir / "book", dir / "data"));
    {
        orv::Status status("com.gloamwick.bench");
        std::vector<int> path(static_cast<std::size_t>(state.range(0)), 7);
        for (auto _ : state) status.setValue("currentPath", path);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavePath)->Arg(10)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailDecode(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(108 * 192);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    auto file = orv::encodeThumbnail(108, pixels);
    for (auto _ : state) benchmark::DoNotOptimize(orv::decodeThumbnail(file));
}
BENCHMARK(BM_ThumbnailDecode)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailSaveAndLoad(benchmark::State& state) {
    auto dir = benchFolder();
    rt::setFolders(rt::desktopFolders(dir / "book", dir / "data"));
    {
        orv::Status status("com.gloamwick.bench");
        rt::BitmapData picture(108, 192, false, 0xFF203040);
        for (auto _ : state) {
            status.saveThumb(7, picture);
            benchmark::DoNotOptimize(status.loadThumb(7, 108, 192));
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ThumbnailSaveAndLoad)->Unit(benchmark::kMicrosecond);

// Start-up: every shared picture of the bundled book decoded (fonts register once).
void BM_CommonAssetsInit(benchmark::State& state) {
    // The bundled book beside this file's folder.
    auto book = std::filesystem::path(__FILE__).parent_path().parent_path() / "book";
    rt::setFolders(rt::desktopFolders(book, "/nonexistent"));
    for (auto _ : state) benchmark::DoNotOptimize(orv::PageCommonAssets::init());
}
BENCHMARK(BM_CommonAssetsInit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
