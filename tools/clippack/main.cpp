// clippack: turns a clip source and its pictures into a packed clip file.
//   clippack SOURCE -o OUTPUT     write the packed file
//   clippack --check SOURCE PACKED  fail when PACKED is not what SOURCE packs into
#include <filesystem>
#include <iostream>
#include <string>

#include "ClipSource.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/clip/format/ClipLimits.h"
#include "runtime/files/Files.h"

namespace {

int usage() {
    std::cerr << "usage: clippack SOURCE -o OUTPUT\n"
                 "       clippack --check SOURCE PACKED\n";
    return 2;
}

std::vector<std::uint8_t> pack(const std::filesystem::path& source) {
    std::string text = rt::readTextFile(source);
    auto folder = source.parent_path();
    auto readPicture = [&](const std::string& relative) {
        auto bytes = rt::readFileAtMost(folder / relative, rt::cliplimits::kMaxFileBytes);
        if (!bytes) throw std::runtime_error("cannot be read (missing, unreadable or larger than 64 MiB)");
        return *bytes;
    };
    rt::ClipDocument doc = clippack::parseClipSource(text, source.string(), readPicture);
    auto bytes = rt::writeClip(doc);
    rt::readClip(bytes);  // the player must accept what we write
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "--check") {
            auto packed = pack(args[1]);
            auto existing = rt::readFileAtMost(args[2], rt::cliplimits::kMaxFileBytes);
            if (!existing || *existing != packed) {
                std::cerr << args[2] << ": out of date with " << args[1] << "; run: clippack " << args[1] << " -o "
                          << args[2] << "\n";
                return 1;
            }
            return 0;
        }
        if (args.size() == 3 && args[1] == "-o") {
            rt::writeFile(args[2], pack(args[0]));
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return usage();
}
