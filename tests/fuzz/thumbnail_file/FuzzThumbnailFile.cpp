// A thumbnail file from disk may be damaged in any way: decoding must answer a
// picture or nothing, within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "orv/ThumbnailFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto t = orv::decodeThumbnail({data, size});
    if (t && (t->width <= 0 || t->height <= 0 ||
              t->argb.size() != static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) ||
              t->argb.size() > orv::THUMBNAIL_MAX_PIXELS))
        std::abort();
    return 0;
}
