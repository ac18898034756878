// An archive from outside (the expansion file): opening it, listing it and reading every
// entry either works or throws FileError, and no entry name maps outside the target.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/files/FileError.h"
#include "runtime/files/Files.h"
#include "runtime/files/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto file = std::filesystem::temp_directory_path() / ("gw-fuzz-" + std::to_string(::getpid()) + ".zip");
    static const std::filesystem::path target = "/unpack/here";
    rt::writeFile(file, rt::Bytes(data, data + size));
    try {
        rt::ZipReader zip(file);
        for (std::size_t i = 0; i < zip.entryCount(); ++i) {
            const std::string name = zip.entryName(i);
            if (auto where = rt::ZipReader::safeEntryPath(target, name)) {
                // Whatever the name, it lands below the target folder.
                auto rel = where->lexically_normal().lexically_relative(target);
                if (rel.empty() || *rel.begin() == "..") __builtin_trap();
            }
            (void)zip.isFolderEntry(i);
            (void)zip.entrySize(i);
            try {
                (void)zip.readEntry(i);
            } catch (const rt::FileError&) {
            }
        }
    } catch (const rt::FileError&) {
    }
    return 0;
}
