/*
 * Stores a picture row by row as 32-bit pixels, premultiplied when transparent and with full alpha
 * when opaque, and converts on the way in and out. Rectangles are clipped to the picture before
 * pixels are touched, and a write that lands raises version_, by which caches can notice it.
 * PixelAllocator takes large buffers from the spare blocks and leaves small ones to
 * std::allocator.
 */
#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "runtime/display/Pixels.h"
#include "runtime/display/SpareMemory.h"

namespace rt {

namespace {

// Intersects r with a w by h picture; negative sizes count as zero. For {-5, 2, 20, 10} in a 10 by
// 8 picture the result is {0, 2, 10, 6}.
IntRect clipped(const IntRect& r, int w, int h) {
    const int l = std::max(r.x, 0), t = std::max(r.y, 0);
    const int rr = std::min(r.x + std::max(r.width, 0), w), b = std::min(r.y + std::max(r.height, 0), h);
    if (rr <= l || b <= t) return {};
    return {l, t, rr - l, b - t};
}

// Before the pixels of a block from the spares: its size, to give all of it back.
constexpr std::size_t kBlockHeader = 16;

}  // namespace

std::uint32_t* PixelAllocator::allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(std::uint32_t);
    // deallocate has to make the same choice for the same n, because only spare blocks carry a
    // header. Both compare the size without the header.
    if (bytes < kSmallestSpare) return std::allocator<std::uint32_t>().allocate(n);
    SpareBlock block = takeSpareBlock(bytes + kBlockHeader);
    auto* start = reinterpret_cast<unsigned char*>(block.pixels.release());
    // release() gave up the block's ownership, so the size written here is what lets deallocate
    // rebuild the block from the bare pointer.
    std::memcpy(start, &block.bytes, sizeof block.bytes);
    return reinterpret_cast<std::uint32_t*>(start + kBlockHeader);
}

void PixelAllocator::deallocate(std::uint32_t* p, std::size_t n) noexcept {
    if (n * sizeof(std::uint32_t) < kSmallestSpare) return std::allocator<std::uint32_t>().deallocate(p, n);
    auto* start = reinterpret_cast<unsigned char*>(p) - kBlockHeader;
    SpareBlock block;
    std::memcpy(&block.bytes, start, sizeof block.bytes);
    block.pixels.reset(reinterpret_cast<std::uint32_t*>(start));
    try {
        // This function is noexcept, so an exception escaping it would end the program.
        giveBackSpareBlock(std::move(block));
    } catch (...) {
        // No room to keep it: freed.
    }
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), transparent_(transparent) {
    // Sizes are raised to at least 1 by 1, so there is always a pixel. Widening before the
    // multiplication keeps large sizes from overflowing int.
    pixels_.assign(size_t(width_) * size_t(height_), stored(fillArgb));
}

std::uint32_t BitmapData::stored(std::uint32_t argb) const {
    // In an opaque picture 0x80FF0000 is stored as 0xFFFF0000: the alpha is replaced and the
    // colour is not scaled by it.
    return transparent_ ? premultiply(argb) : (argb | 0xFF000000u);
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint32_t pm = pixels_[size_t(y) * width_ + x];
    return transparent_ ? unpremultiply(pm) : (pm | 0xFF000000u);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = stored(argb);
    ++version_;
}

void BitmapData::fillRect(const IntRect& r, std::uint32_t argb) {
    const IntRect c = clipped(r, width_, height_);
    if (c.width == 0) return;
    const std::uint32_t v = stored(argb);
    for (int y = c.y; y < c.y + c.height; ++y) {
        auto* row = &pixels_[size_t(y) * width_ + c.x];
        std::fill(row, row + c.width, v);
    }
    ++version_;
}

// Returns only the part inside the picture, row by row and without padding, so the result is
// shorter than r's area when r overhangs.
std::vector<std::uint32_t> BitmapData::getPixels(const IntRect& r) const {
    const IntRect c = clipped(r, width_, height_);
    std::vector<std::uint32_t> out;
    out.reserve(size_t(c.width) * size_t(c.height));
    for (int y = c.y; y < c.y + c.height; ++y)
        for (int x = c.x; x < c.x + c.width; ++x) out.push_back(getPixel32(x, y));
    return out;
}

void BitmapData::setPixels(const IntRect& r, const std::vector<std::uint32_t>& argb) {
    const IntRect c = clipped(r, width_, height_);
    const size_t need = size_t(c.width) * size_t(c.height);
    // Checked before the first write, so a throw leaves the picture unchanged. The pixels are
    // expected packed to the clipped rectangle, as getPixels returns them, and surplus ones are
    // ignored.
    if (argb.size() < need)
        throw std::invalid_argument("BitmapData::setPixels: " + std::to_string(argb.size()) + " pixels given, " +
                                    std::to_string(need) + " needed");
    size_t i = 0;
    for (int y = c.y; y < c.y + c.height; ++y)
        for (int x = c.x; x < c.x + c.width; ++x) pixels_[size_t(y) * width_ + x] = stored(argb[i++]);
    if (need) ++version_;
}

void BitmapData::copyPixels(const BitmapData& src, const IntRect& srcRect, int destX, int destY) {
    // Clip the source to itself, then the destination to this picture, keeping both aligned.
    IntRect s = clipped(srcRect, src.width_, src.height_);
    // Whatever clipping cut from the source's left or top shifts the destination equally:
    // srcRect.x = -3 with destX = 10 gives s.x = 0 and dx = 13.
    int dx = destX + (s.x - srcRect.x), dy = destY + (s.y - srcRect.y);
    const IntRect d = clipped({dx, dy, s.width, s.height}, width_, height_);
    if (d.width == 0) return;
    // Carries the destination's clipping back to the source: dx = -4 gives d.x = 0, so reading
    // starts 4 pixels further right.
    s = {s.x + (d.x - dx), s.y + (d.y - dy), d.width, d.height};
    // Opaque pictures leave their alpha bytes to the renderer: they must read as opaque.
    const bool forceOpaque = !transparent_ || !src.transparent_;
    auto copyRow = [&](int row) {
        const std::uint32_t* from = &src.pixels_[size_t(s.y + row) * src.width_ + s.x];
        std::uint32_t* to = &pixels_[size_t(d.y + row) * width_ + d.x];
        if (!forceOpaque) {
            // Both sides are premultiplied, so the bytes move without conversion. memmove rather
            // than memcpy, because a copy within one row of the same picture can overlap.
            std::memmove(to, from, size_t(d.width) * 4);
        } else {
            std::vector<std::uint32_t> tmp(from, from + d.width);  // the source may be this picture
            for (int i = 0; i < d.width; ++i) to[i] = tmp[i] | 0xFF000000u;
        }
    };
    // Rows in the order that never reads a row already overwritten (copies within one picture).
    if (&src == this && d.y > s.y)
        for (int row = d.height - 1; row >= 0; --row) copyRow(row);
    else
        for (int row = 0; row < d.height; ++row) copyRow(row);
    ++version_;
}

}  // namespace rt
