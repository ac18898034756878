// A font file from outside (a book's assets/fonts): registering it either names its
// families or throws FontError; text in a family it names lays out and draws.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/text/Fonts.h"
#include "runtime/text/StyledText.h"
#include "runtime/text/TextFormat.h"
#include "runtime/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new name each time: registering a path again reads nothing new.
    static unsigned serial = 0;
    const auto file = std::filesystem::temp_directory_path() /
                      ("gw-fuzz-font-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".otf");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::vector<std::string> families;
    try {
        families = rt::registerFontFile(file.string());
    } catch (const rt::FontError&) {
    }
    if (!families.empty()) {
        rt::TextFormat format;
        format.font = families.front();
        format.size = 14;
        rt::TextLayout layout(rt::plainStyledText("Ann, ¿dónde estás? #userName#", format), 120, true);
        std::vector<std::uint32_t> pixels(128 * 64, 0);
        rt::TextDecor decor;
        decor.boxWidth = 120;
        decor.boxHeight = 64;
        layout.render({pixels.data(), 128, 64, 128 * 4}, 1, decor);
    }
    std::filesystem::remove(file);
    return 0;
}
