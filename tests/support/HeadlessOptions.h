#pragma once
// The host options of a headless run over a book folder and a data folder, as the
// robot would use them.
#include <filesystem>

#include "runtime/host/App.h"

namespace gwtest {

inline rt::HostOptions headlessOptions(const std::filesystem::path& book, const std::filesystem::path& data,
                                       int width, int height) {
    rt::HostOptions options;
    options.bookDir = book.string();
    options.dataDir = data.string();
    options.width = width;
    options.height = height;
    options.headless = true;
    return options;
}

}  // namespace gwtest
