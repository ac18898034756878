#pragma once
// Pictures from file bytes: PNG and JPEG, told apart by their signatures. Safe on
// any input and callable from worker threads.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "runtime/display/BitmapData.h"

namespace rt::render {

// Pictures beyond these sizes are refused before any pixel memory is taken.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = 48LL * 1024 * 1024;

class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& reason) : std::runtime_error(reason) {}
};

// A PNG with an alpha channel (or transparency) gives a transparent BitmapData;
// other PNGs and every JPEG give an opaque one. Throws ImageError with the reason.
BitmapDataPtr decodeImage(std::span<const std::uint8_t> bytes);

// Throws ImageError when the width or height is not acceptable.
void checkImageSize(const char* format, std::int64_t width, std::int64_t height);

}  // namespace rt::render
