#include "runtime/clip/ClipLibrary.h"

#include <stdexcept>

#include "runtime/clip/format/ClipBinary.h"
#include "runtime/render/Image.h"

namespace rt {

ClipLibraryPtr loadClipLibrary(std::span<const std::uint8_t> bytes, std::string path) {
    auto lib = std::make_shared<ClipLibrary>();
    lib->path = std::move(path);
    lib->document = readClip(bytes);
    const auto& symbols = lib->document.symbols;
    lib->pictures.resize(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const auto* p = std::get_if<PictureSymbol>(&symbols[i].body);
        if (!p) continue;
        try {
            lib->pictures[i] = render::decodeImage(p->png);
        } catch (const std::exception& e) {
            throw ClipFormatError("picture \"" + symbols[i].name + "\" does not decode: " + e.what());
        }
        if (!lib->pictures[i]) throw ClipFormatError("picture \"" + symbols[i].name + "\" does not decode");
    }
    return lib;
}

}  // namespace rt
