#pragma once
// PNG in and out.
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/render/Image.h"

namespace rt::render {

BitmapDataPtr decodePng(std::span<const std::uint8_t> bytes);  // throws ImageError

// The same pixels always give the same bytes: 8-bit RGBA for a transparent picture,
// RGB for an opaque one, no time or text chunks.
std::vector<std::uint8_t> encodePng(const BitmapData& bmd);

}  // namespace rt::render
