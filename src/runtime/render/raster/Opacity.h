#pragma once
// Whether pictures are opaque, so what they cover need not be drawn.
#include <cstdint>
#include <span>

#include "runtime/display/BitmapData.h"

namespace rt::render::raster {

// Every pixel of the picture has full alpha. Remembered per picture and version.
bool isOpaque(const BitmapData& bmd);
// Every pixel's stored alpha byte is 0xFF: of a transparent picture, the same as
// isOpaque; an opaque picture's alpha bytes are undefined, and are often all set.
// Remembered per picture and version. Any thread.
bool alphaBytesFull(const BitmapData& bmd);

// The wholly opaque pixels [begin, end) of a row around pixel x; empty (x, x) when x
// is not opaque.
struct OpaqueRun {
    int begin = 0, end = 0;
};
OpaqueRun opaqueRunThrough(const std::uint32_t* row, int width, int x);

// A box of wholly opaque pixels: the opaque runs through the middle of a
// premultiplied picture, trimmed until its edges are opaque; empty when its inside
// is not wholly opaque. `middleRuns`, when given, holds each row's opaqueRunThrough
// its middle pixel (width / 2), found beforehand (where the rows were drawn, while
// they were at hand); the box is the same.
IntRect opaqueBox(const std::uint32_t* pixels, int width, int height, int stridePixels,
                  std::span<const OpaqueRun> middleRuns = {});

// A box of wholly clear pixels (every channel 0) through the middle of a premultiplied
// picture, found as opaqueBox finds its box (a frame's middle); empty when there is none.
IntRect clearBox(const std::uint32_t* pixels, int width, int height, int stridePixels);

// Whether the box's pixels in rows [rowBegin, rowEnd) are all wholly opaque.
bool opaqueWithin(const std::uint32_t* pixels, int stridePixels, const IntRect& box, int rowBegin, int rowEnd);

}  // namespace rt::render::raster
