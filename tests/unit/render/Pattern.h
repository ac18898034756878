#pragma once
// An opaque test picture that is not flat: any shift or wrong sample shows.
#include <memory>

#include "runtime/display/BitmapData.h"

inline rt::BitmapDataPtr pattern(int w, int h, std::uint32_t tint) {
    auto b = std::make_shared<rt::BitmapData>(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->setPixel32(x, y, 0xFF000000u | (tint ^ std::uint32_t((x / 4 * 37 + y / 4 * 11) & 0x3F3F3F)));
    return b;
}
