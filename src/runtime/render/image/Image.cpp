/*
 * Picks a decoder by a picture's leading bytes, and holds the size limit that the PNG and JPEG
 * decoders apply once they know the dimensions and before they allocate a bitmap.
 */
#include "runtime/render/Image.h"

#include <algorithm>

#include "runtime/render/Jpeg.h"
#include "runtime/render/Png.h"

namespace rt::render {

void checkImageSize(const char* format, std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        throw ImageError(std::string(format) + " picture has no pixels (" + std::to_string(width) + "x" +
                         std::to_string(height) + ")");
    // The side tests come first, so only sides within kMaxImageSide are multiplied, in 64 bits.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        throw ImageError(std::string(format) + " picture too large: " + std::to_string(width) + "x" +
                         std::to_string(height) + " (at most " + std::to_string(kMaxImageSide) + " a side and " +
                         std::to_string(kMaxImagePixels) + " pixels)");
}

BitmapDataPtr decodeImage(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    auto startsWith = [&](std::span<const std::uint8_t> sig) {
        // Length is tested first, so std::equal never reads past a short input; empty input
        // matches neither signature and reaches the throws below.
        return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
    };
    if (startsWith(png)) return decodePng(bytes);
    if (startsWith(jpeg)) return decodeJpeg(bytes);
    if (bytes.empty()) throw ImageError("picture is empty (0 bytes)");
    throw ImageError("picture is neither PNG nor JPEG (unknown signature)");
}

}  // namespace rt::render
