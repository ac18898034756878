#pragma once
// The reader on the demo book, headless at w x h on a fresh data folder, every frame drawn
// into a held screen as the window draws it, with the robot's fixed random seed: what the
// frame benchmarks time. The data folder is the process's own (benches run side by side
// would otherwise read each other's store) and is removed again at the end.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/ReaderApp.h"
#include "runtime/host/AppRunner.h"
#include "runtime/host/headless/HeadlessHost.h"
#include "runtime/tween/Random.h"

namespace gwbench {

inline rt::HostOptions drawnReaderOptions(const std::filesystem::path& data, int w, int h) {
    std::filesystem::remove_all(data);
    rt::HostOptions options;
    options.bookDir = (std::filesystem::path(GW_SOURCE_DIR) / "book").string();
    options.dataDir = data.string();
    options.width = w;
    options.height = h;
    options.headless = true;
    options.drawFrames = true;
    rt::random().reseed(rt::kHeadlessRandomSeed);
    return options;
}

struct ReaderRun {
    std::filesystem::path data;
    rt::AppRunner runner;

    ReaderRun(const std::string& dataName, int w, int h)
        : data(std::filesystem::temp_directory_path() / (dataName + "-" + std::to_string(::getpid()))),
          runner(&app::makeReaderApp, drawnReaderOptions(data, w, h),
                 rt::makeNullSoundSystem((std::filesystem::path(GW_SOURCE_DIR) / "book").string()),
                 [](rt::Stage& s) { return rt::makeFfmpegVideoSystem(s, rt::VideoClock::Virtual); }) {
        runner.start();
    }
    ~ReaderRun() { std::filesystem::remove_all(data); }
    ReaderRun(const ReaderRun&) = delete;
    ReaderRun& operator=(const ReaderRun&) = delete;
};

}  // namespace gwbench
