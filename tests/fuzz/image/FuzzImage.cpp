// Picture decoders on arbitrary bytes: a picture or an ImageError, nothing else.
// A decoded picture must encode and decode again to the same size.
#include <cstdint>
#include <cstdlib>

#include "runtime/render/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    rt::BitmapDataPtr pic;
    try {
        pic = rt::render::decodeImage({data, size});
    } catch (const rt::render::ImageError&) {
        return 0;
    }
    if (!pic || pic->width() < 1 || pic->height() < 1) std::abort();
    if (std::int64_t(pic->width()) * pic->height() > 1'000'000) return 0;  // encoding large ones only costs time
    const auto again = rt::render::decodePng(rt::render::encodePng(*pic));
    if (again->width() != pic->width() || again->height() != pic->height() ||
        again->transparent() != pic->transparent())
        std::abort();
    return 0;
}
