#include "runtime/render/raster/Opacity.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace rt::render::raster {

namespace {

bool opaqueRun(const std::uint32_t* p, int n, int step) {
    // Along a row, all alphas at once: a loop the compiler makes wide.
    if (step == 1) {
        std::uint32_t all = 0xFF000000u;
        for (int i = 0; i < n; ++i) all &= p[i];
        return (all >> 24) == 255;
    }
    for (int i = 0; i < n; ++i, p += step)
        if ((*p >> 24) != 255) return false;
    return true;
}

struct Known {
    std::weak_ptr<const BitmapData> picture;  // a freed picture's address may come back
    std::uint64_t version;
    bool opaque;
};

}  // namespace

OpaqueRun opaqueRunThrough(const std::uint32_t* row, int width, int x) {
    if (x < 0 || x >= width || (row[x] >> 24) != 255) return {x, x};
    int begin = x, end = x + 1;
    while (begin > 0 && (row[begin - 1] >> 24) == 255) --begin;
    while (end < width && (row[end] >> 24) == 255) ++end;
    return {begin, end};
}

namespace {

bool clearRun(const std::uint32_t* p, int n, int step) {
    std::uint32_t any = 0;
    for (int i = 0; i < n; ++i) any |= p[std::ptrdiff_t(i) * step];
    return any == 0;
}

// The box whose edges are runs of pixels of one kind (`run` tells): from the runs of them
// through the middle row and column, trimmed until its edges are; empty when the middle
// pixel is not. Its inside is left to the caller.
template <class Run>
IntRect edgesThroughMiddle(const std::uint32_t* pixels, int width, int height, int stridePixels, Run run) {
    auto at = [&](int x, int y) { return pixels + std::ptrdiff_t(y) * stridePixels + x; };
    auto in = [&](int x, int y) { return run(at(x, y), 1, 1); };
    const int mx = width / 2, my = height / 2;
    if (!in(mx, my)) return {};
    int x0 = mx, x1 = mx + 1, y0 = my, y1 = my + 1;
    while (x0 > 0 && in(x0 - 1, my)) --x0;
    while (x1 < width && in(x1, my)) ++x1;
    while (y0 > 0 && in(mx, y0 - 1)) --y0;
    while (y1 < height && in(mx, y1)) ++y1;
    for (bool trimmed = true; trimmed && x0 < x1 && y0 < y1;) {
        const bool top = !run(at(x0, y0), x1 - x0, 1), bottom = !run(at(x0, y1 - 1), x1 - x0, 1);
        const bool left = !run(at(x0, y0), y1 - y0, stridePixels);
        const bool right = !run(at(x1 - 1, y0), y1 - y0, stridePixels);
        y0 += top;
        y1 -= bottom && y1 > y0;
        x0 += left;
        x1 -= right && x1 > x0;
        trimmed = top || bottom || left || right;
    }
    if (x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

IntRect opaqueBox(const std::uint32_t* pixels, int width, int height, int stridePixels,
                  std::span<const OpaqueRun> middleRuns) {
    // Start from the opaque runs through the middle, then trim what is not opaque.
    const IntRect box = edgesThroughMiddle(pixels, width, height, stridePixels, opaqueRun);
    if (box.width <= 0) return {};
    const int x0 = box.x, x1 = box.x + box.width, y0 = box.y, y1 = box.y + box.height, mx = width / 2;
    // The inside: from the runs through the middle where they hold it, else read.
    const bool fromRuns = int(middleRuns.size()) == height && x0 <= mx && mx < x1;
    for (int y = y0 + 1; y < y1 - 1; ++y) {
        const bool opaque = fromRuns ? middleRuns[std::size_t(y)].begin <= x0 && middleRuns[std::size_t(y)].end >= x1
                                     : opaqueRun(pixels + std::ptrdiff_t(y) * stridePixels + x0, x1 - x0, 1);
        if (!opaque) return {};
    }
    return box;
}

IntRect clearBox(const std::uint32_t* pixels, int width, int height, int stridePixels) {
    const IntRect box = edgesThroughMiddle(pixels, width, height, stridePixels, clearRun);
    for (int y = box.y + 1; y < box.y + box.height - 1; ++y)
        if (!clearRun(pixels + std::ptrdiff_t(y) * stridePixels + box.x, box.width, 1)) return {};
    return box;
}

bool opaqueWithin(const std::uint32_t* pixels, int stridePixels, const IntRect& box, int rowBegin, int rowEnd) {
    for (int y = std::max(rowBegin, box.y); y < std::min(rowEnd, box.y + box.height); ++y)
        if (!opaqueRun(pixels + std::ptrdiff_t(y) * stridePixels + box.x, box.width, 1)) return false;
    return true;
}

bool isOpaque(const BitmapData& bmd) { return !bmd.transparent() || alphaBytesFull(bmd); }

bool alphaBytesFull(const BitmapData& bmd) {
    static std::mutex lock;  // the bands of a copy are drawn on helper threads
    static std::unordered_map<const BitmapData*, Known> known;
    {
        const std::lock_guard<std::mutex> hold(lock);
        const auto it = known.find(&bmd);
        if (it != known.end() && it->second.picture.lock().get() == &bmd && it->second.version == bmd.version())
            return it->second.opaque;
    }
    bool full = true;
    for (int y = 0; y < bmd.height() && full; ++y)
        full = opaqueRun(bmd.data() + std::ptrdiff_t(y) * (bmd.stride() / 4), bmd.width(), 1);
    const std::lock_guard<std::mutex> hold(lock);
    if (known.size() > 256) std::erase_if(known, [](const auto& e) { return e.second.picture.expired(); });
    known[&bmd] = {bmd.weak_from_this(), bmd.version(), full};
    return full;
}

}  // namespace rt::render::raster
