#pragma once
// The thumbnail file: one zlib stream holding the width (unsigned 32-bit,
// big-endian) and then the pixels row by row from the top, each as a big-endian
// 32-bit ARGB value. The height is what the length gives.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv {

struct ThumbnailPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // width * height, row by row
};

// Thumbnails are a tenth of the screen; these bounds leave room for any real one and
// keep a damaged or hostile file from costing more.
constexpr std::size_t THUMBNAIL_MAX_PIXELS = 1024 * 1024;
constexpr std::size_t THUMBNAIL_MAX_DATA_BYTES = 4 + 4 * THUMBNAIL_MAX_PIXELS;
constexpr std::size_t THUMBNAIL_MAX_FILE_BYTES = THUMBNAIL_MAX_DATA_BYTES + THUMBNAIL_MAX_DATA_BYTES / 100 + 64;

std::vector<std::uint8_t> encodeThumbnail(int width, std::span<const std::uint32_t> argb);

// Nothing when the file is not one zlib stream, its width is 0, or its length does
// not hold a whole number of rows of at least one row.
std::optional<ThumbnailPixels> decodeThumbnail(std::span<const std::uint8_t> file);

}  // namespace orv
