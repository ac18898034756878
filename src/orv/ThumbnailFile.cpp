/*
 * Packs thumbnail pixels into a compressed stream and unpacks them under size limits. The byte
 * order comes from shifts, so it does not depend on the machine.
 */
#include "orv/ThumbnailFile.h"

#include "runtime/files/Zlib.h"

namespace orv {

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t getBigEndian(const std::uint8_t* p) {
    // Each byte is widened first: promoted to a signed int, a high byte could be shifted into the
    // sign bit.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

}  // namespace

// The pixel count must be a multiple of width; that is not checked here, and decodeThumbnail()
// refuses a file that breaks it.
std::vector<std::uint8_t> encodeThumbnail(int width, std::span<const std::uint32_t> argb) {
    std::vector<std::uint8_t> raw;
    raw.reserve(4 + 4 * argb.size());
    putBigEndian(raw, static_cast<std::uint32_t>(width));
    for (std::uint32_t px : argb) putBigEndian(raw, px);
    // Written at every first visit of a page; a few kilobytes more cost less than the time.
    return rt::zlibCompress(raw, rt::ZlibEffort::Fastest);
}

std::optional<ThumbnailPixels> decodeThumbnail(std::span<const std::uint8_t> file) {
    if (file.size() > THUMBNAIL_MAX_FILE_BYTES) return std::nullopt;
    auto raw = rt::zlibDecompress(file, THUMBNAIL_MAX_DATA_BYTES);
    if (!raw || raw->size() < 4) return std::nullopt;
    std::uint32_t width = getBigEndian(raw->data());
    std::size_t pixelBytes = raw->size() - 4;
    // Zero is ruled out before it becomes a divisor. Width 3 with 24 pixel bytes gives 24 % 12 = 0
    // and a height of 2.
    if (width == 0 || pixelBytes % (4 * std::size_t(width)) != 0) return std::nullopt;
    std::size_t height = pixelBytes / 4 / width;
    // A file with a width and no pixels passes the remainder test, since 0 divides evenly, and is
    // caught here.
    if (height == 0) return std::nullopt;
    ThumbnailPixels t;
    t.width = static_cast<int>(width);
    t.height = static_cast<int>(height);
    t.argb.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < t.argb.size(); ++i) t.argb[i] = getBigEndian(raw->data() + 4 + 4 * i);
    return t;
}

}  // namespace orv
