// The book's application.xml and settings.xml from outside: loading them either gives
// their values or a FileError naming the file, whatever the bytes. The input is the two
// files one after the other, split at the first NUL byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "orv/ApplicationDescriptor.h"
#include "orv/Settings.h"
#include "runtime/files/FileError.h"
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"

namespace {

const std::filesystem::path& book() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("gw-fuzz-book-" + std::to_string(::getpid()));
        rt::setFolders(rt::desktopFolders(d, d / "data"));
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string descriptor = input.substr(0, split);
    const std::string settings = split == std::string::npos ? std::string() : input.substr(split + 1);
    rt::writeFile(book() / "application.xml", rt::Bytes(descriptor.begin(), descriptor.end()));
    rt::writeFile(book() / "settings.xml", rt::Bytes(settings.begin(), settings.end()));
    try {
        auto d = orv::ApplicationDescriptor::load();
        if (d.id.empty() || d.version.empty()) __builtin_trap();  // load promises both
    } catch (const rt::FileError&) {
    }
    try {
        auto s = orv::Settings::load();
        for (const auto& [key, value] : s.values) (void)s.get(key);
    } catch (const rt::FileError&) {
    }
    return 0;
}
