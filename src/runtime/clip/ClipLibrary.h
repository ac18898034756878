#pragma once
// A clip file made ready to play: its checked document and its decoded pictures,
// shared read-only by every clip copied from it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/clip/format/ClipDocument.h"
#include "runtime/display/BitmapData.h"

namespace rt {

struct ClipLibrary {
    std::string path;  // what it was loaded from, for messages
    ClipDocument document;
    std::vector<BitmapDataPtr> pictures;  // by symbol index; null but for pictures; shared by all copies
};
using ClipLibraryPtr = std::shared_ptr<const ClipLibrary>;

// Reads, checks and decodes a whole clip file; safe on a worker thread. Throws
// ClipFormatError naming what is wrong (a picture that does not decode included).
// A path ending in ".png" names a picture: its PNG bytes load as a one-frame clip of
// it, its natural size the picture's. Anything else must be a clip file.
ClipLibraryPtr loadClipLibrary(std::span<const std::uint8_t> bytes, std::string path);

}  // namespace rt
