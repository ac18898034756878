#include "runtime/clip/ClipLibrary.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/async/SideBySide.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/render/Image.h"

namespace rt {

namespace {

// A load already runs beside others on the queue's workers.
constexpr unsigned kDecodeThreads = 4;

bool namesAPicture(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

// A still picture played like an animation: one frame showing the picture at the
// origin, as large as the picture itself.
ClipDocument stillDocument(std::span<const std::uint8_t> png) {
    ClipDocument doc;
    PictureSymbol picture;
    picture.png.assign(png.begin(), png.end());
    readPngSize(png, picture.width, picture.height);
    doc.width = picture.width;
    doc.height = picture.height;
    doc.symbols.push_back({"Picture", std::move(picture)});
    TimelineSymbol still;
    Track track;
    track.symbol = 0;
    track.keys.push_back(Keyframe{});
    still.tracks.push_back(std::move(track));
    doc.symbols.push_back({"Still", std::move(still)});
    doc.root = 1;
    validateClip(doc);
    return doc;
}

}  // namespace

ClipLibraryPtr loadClipLibrary(std::span<const std::uint8_t> bytes, std::string path) {
    auto lib = std::make_shared<ClipLibrary>();
    lib->path = std::move(path);
    lib->document = namesAPicture(lib->path) ? stillDocument(bytes) : readClip(bytes);
    const auto& symbols = lib->document.symbols;
    lib->pictures.resize(symbols.size());
    // The pictures are most of a load's time: decoded side by side, the largest first.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (std::holds_alternative<PictureSymbol>(symbols[i].body)) order.push_back(i);
    auto pngBytes = [&](std::size_t i) { return std::get<PictureSymbol>(symbols[i].body).png.size(); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pngBytes(a) > pngBytes(b); });
    sideBySide(order, sideBySideThreads(kDecodeThreads), [&](std::size_t i) {
        try {
            lib->pictures[i] = render::decodeImage(std::get<PictureSymbol>(symbols[i].body).png);
        } catch (const std::exception& e) {
            throw ClipFormatError("picture \"" + symbols[i].name + "\" does not decode: " + e.what());
        }
        if (!lib->pictures[i]) throw ClipFormatError("picture \"" + symbols[i].name + "\" does not decode");
    });
    return lib;
}

}  // namespace rt
