/*
 * Converts between PNG bytes and BitmapData through libpng's simplified API. Decoding reads the
 * header, checks the size, has the pixels written straight into a new bitmap, then premultiplies
 * them if the file has alpha. Encoding goes the other way through a temporary buffer of packed
 * rows. A libpng failure becomes an ImageError carrying its message.
 */
#include <png.h>

#include <cstring>
#include <memory>

#include "runtime/display/Pixels.h"
#include "runtime/render/Png.h"

namespace rt::render {

namespace {

// Frees libpng's read state on every way out, including a throw from checkImageSize between the
// two read calls.
struct ImageGuard {
    png_image& img;
    ~ImageGuard() { png_image_free(&img); }
};

}  // namespace

BitmapDataPtr decodePng(std::span<const std::uint8_t> bytes) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    ImageGuard guard{img};
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
        throw ImageError(std::string("bad PNG: ") + img.message);
    checkImageSize("PNG", img.width, img.height);
    // Taken before img.format is overwritten below: until then it describes the file, afterwards
    // the output wanted.
    const bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // BGRA in memory is 0xAARRGGBB in a little-endian word, the BitmapData layout.
    img.format = PNG_FORMAT_BGRA;
    auto bmd = std::make_shared<BitmapData>(int(img.width), int(img.height), alpha, 0);
    if (!png_image_finish_read(&img, nullptr, bmd->data(), bmd->stride(), nullptr))
        throw ImageError(std::string("bad PNG: ") + img.message);
    // PNG holds straight alpha, so half-clear white 0x80FFFFFF has to become 0x80808080 here.
    if (alpha) {
        std::uint32_t* p = bmd->data();
        const size_t n = size_t(bmd->width()) * size_t(bmd->height());
        for (size_t i = 0; i < n; ++i) p[i] = premultiply(p[i]);
    }
    bmd->markChanged();
    return bmd;
}

std::vector<std::uint8_t> encodePng(const BitmapData& bmd) {
    const bool alpha = bmd.transparent();
    // An opaque picture's stored alpha bytes may hold anything, so it is written as RGB without
    // them.
    const int w = bmd.width(), h = bmd.height(), channels = alpha ? 4 : 3;
    std::vector<std::uint8_t> rows(size_t(w) * size_t(h) * channels);
    const std::uint32_t* src = bmd.data();
    std::uint8_t* out = rows.data();
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
        const std::uint32_t p = alpha ? unpremultiply(src[i]) : src[i];
        *out++ = (p >> 16) & 255;
        *out++ = (p >> 8) & 255;
        *out++ = p & 255;
        if (alpha) *out++ = p >> 24;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // Given a null buffer, libpng only reports the size needed; the second call writes and updates
    // size, hence the final resize.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, rows.data(), 0, nullptr))
        throw ImageError(std::string("cannot encode PNG: ") + img.message);
    std::vector<std::uint8_t> png(size);
    if (!png_image_write_to_memory(&img, png.data(), &size, 0, rows.data(), 0, nullptr))
        throw ImageError(std::string("cannot encode PNG: ") + img.message);
    png.resize(size);
    return png;
}

}  // namespace rt::render
