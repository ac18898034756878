#pragma once
// JPEG in (baseline and progressive; grey or colour).
#include <cstdint>
#include <span>

#include "runtime/render/Image.h"

namespace rt::render {

BitmapDataPtr decodeJpeg(std::span<const std::uint8_t> bytes);  // throws ImageError

}  // namespace rt::render
