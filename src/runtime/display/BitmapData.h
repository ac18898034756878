#pragma once
// A picture of 32-bit pixels. The API speaks straight (non-premultiplied) ARGB
// 0xAARRGGBB; pixels are stored premultiplied, in the renderer's native layout,
// so drawing them needs no conversion. An opaque picture ignores alpha on writes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A large picture's pixels are memory another picture gave up lately, when there is
// some (see SpareMemory.h): a page's text picture as large as the screen would touch
// every page of new memory on the main thread.
struct PixelAllocator {
    using value_type = std::uint32_t;
    template <class U>
    struct rebind {
        static_assert(std::is_same_v<U, std::uint32_t>, "pixels only");
        using other = PixelAllocator;
    };
    std::uint32_t* allocate(std::size_t n);
    void deallocate(std::uint32_t* p, std::size_t n) noexcept;
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

class BitmapData : public std::enable_shared_from_this<BitmapData> {
public:
    // width and height are clamped to at least 1.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0xFFFFFFFF);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }

    std::uint32_t getPixel32(int x, int y) const;  // 0 outside
    void setPixel32(int x, int y, std::uint32_t argb);  // ignored outside
    void fillRect(const IntRect& r, std::uint32_t argb);  // replaces, no blending
    // Straight ARGB, row by row, of the part of r inside the picture.
    std::vector<std::uint32_t> getPixels(const IntRect& r) const;
    void setPixels(const IntRect& r, const std::vector<std::uint32_t>& argb);
    // Copies a rectangle of another picture to (destX, destY) without blending.
    void copyPixels(const BitmapData& src, const IntRect& srcRect, int destX, int destY);

    // Premultiplied pixels, stride() bytes per row (for the renderer and decoders).
    // In an opaque picture the alpha byte is undefined: readers take it as 0xFF.
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    int stride() const { return width_ * 4; }
    // Call after writing through data(): drops caches built from the old pixels.
    void markChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    std::uint32_t stored(std::uint32_t argb) const;  // straight ARGB -> the stored form
    int width_;
    int height_;
    bool transparent_;
    std::vector<std::uint32_t, PixelAllocator> pixels_;
    std::uint64_t version_ = 0;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace rt
