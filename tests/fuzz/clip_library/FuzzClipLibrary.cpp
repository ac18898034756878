// A clip file from outside, all the way to the screen: read, checked, its embedded pictures
// decoded, a root built and drawn on a few frames. A refusal is a ClipFormatError; nothing
// else may go wrong.
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/clip/ClipLibrary.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/clip/format/ClipFormatError.h"
#include "runtime/display/BitmapData.h"
#include "runtime/render/Render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::ClipLibraryPtr library;
    try {
        library = rt::loadClipLibrary(std::span<const std::uint8_t>(data, size), "fuzz.clip");
    } catch (const rt::ClipFormatError&) {
        return 0;
    }
    auto root = rt::MovieClip::createRoot(library);
    rt::BitmapData screen(64, 96, false, 0xff000000);
    for (int frame : {1, root->totalFrames() / 2, root->totalFrames()}) {
        root->gotoAndStop(frame);
        rt::render::drawInto(screen, *root, rt::Matrix::scaling(0.05, 0.05));
    }
    return 0;
}
