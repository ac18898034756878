// A font file from outside (a book's assets/fonts): registering it either names its
// families or throws FontError; text in a family it names lays out and draws.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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
        // Pango sorts a layout's fonts on a thread of its own and lets go of its last
        // references there just after the layout has its answer; a registration at that
        // moment frees the tables that letting go still reads (a race inside Pango, not
        // ours). The reader registers its fonts before it lays out any text; here every
        // input does both, so each gives that thread a moment first.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::filesystem::remove(file);
    return 0;
}
