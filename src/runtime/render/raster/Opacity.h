#pragma once
// Whether pictures are opaque, so what they cover need not be drawn.
#include <cstdint>

#include "runtime/display/BitmapData.h"

namespace rt::render::raster {

// Every pixel of the picture has full alpha. Remembered per picture and version.
bool isOpaque(const BitmapData& bmd);

// A box of wholly opaque pixels: the opaque runs through the middle of a
// premultiplied picture, trimmed until its edges are opaque; empty when its inside
// is not wholly opaque.
IntRect opaqueBox(const std::uint32_t* pixels, int width, int height, int stridePixels);

// Whether the box's pixels in rows [rowBegin, rowEnd) are all wholly opaque.
bool opaqueWithin(const std::uint32_t* pixels, int stridePixels, const IntRect& box, int rowBegin, int rowEnd);

}  // namespace rt::render::raster
