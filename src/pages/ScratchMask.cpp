#include "pages/ScratchMask.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pages {

ScratchMask::ScratchMask(int width, int height, double lineSize)
    : erasableData(std::make_shared<rt::BitmapData>(width, height, true, WHOLE)),
      erasableBitmap(std::make_shared<rt::Bitmap>(erasableData, false)),
      lineSize(lineSize) {
    erasableBitmap->setName("erasableBitmap");
}

void ScratchMask::moveTo(double x, double y) {
    penX_ = x;
    penY_ = y;
}

namespace {

struct Span {
    double lo = 1e300, hi = -1e300;
    void add(double a, double b) {
        if (a > b) return;
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
};

// Where the row at height y crosses the stroke from a to b widened by `reach` on every
// side: the union of the two end discs and the band between them, one interval since
// the shape is convex.
Span rowSpan(double y, double ax, double ay, double bx, double by, double reach) {
    Span s;
    for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
        const double dy = y - cy, h = reach * reach - dy * dy;
        if (h >= 0) s.add(cx - std::sqrt(h), cx + std::sqrt(h));
    }
    const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    if (len <= 0) return s;
    const double ux = dx / len, uy = dy / len;
    // Along the row, the offset across the stroke and the distance along it are both
    // linear in x; keep the x where |across| <= reach and 0 <= along <= len.
    double lo = -1e300, hi = 1e300;
    auto keep = [&](double k, double c, double min, double max) {  // min <= k*x + c <= max
        if (std::abs(k) < 1e-12) {
            if (c < min || c > max) hi = -1e300;
            return;
        }
        double x1 = (min - c) / k, x2 = (max - c) / k;
        if (x1 > x2) std::swap(x1, x2);
        lo = std::max(lo, x1);
        hi = std::min(hi, x2);
    };
    keep(-uy, uy * ax + ux * (y - ay), -reach, reach);  // across = (x-ax)*(-uy) + (y-ay)*ux
    keep(ux, -ux * ax + uy * (y - ay), 0, len);         // along  = (x-ax)*ux + (y-ay)*uy
    s.add(lo, hi);
    return s;
}

}  // namespace

rt::IntRect ScratchMask::lineTo(double x, double y) {
    const double ax = penX_, ay = penY_, bx = x, by = y;
    penX_ = x;
    penY_ = y;
    const double r = lineSize / 2;
    const int w = erasableData->width(), h = erasableData->height();
    const int top = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - r - 1)));
    const int bottom = std::min(h, static_cast<int>(std::ceil(std::max(ay, by) + r + 1)));
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    std::uint32_t* pixels = erasableData->data();
    int left = w, right = 0;
    for (int row = top; row < bottom; ++row) {
        const double yc = row + 0.5;
        const Span outer = rowSpan(yc, ax, ay, bx, by, r + 0.5);
        if (outer.lo > outer.hi) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(outer.lo - 0.5)));
        const int x1 = std::min(w, static_cast<int>(std::ceil(outer.hi + 0.5)));
        if (x1 <= x0) continue;
        left = std::min(left, x0);
        right = std::max(right, x1);
        // Pixels whose centre lies a half pixel inside the edge are wholly erased;
        // only the rim is shaded by its distance.
        const Span inner = rowSpan(yc, ax, ay, bx, by, r - 0.5);
        int i0 = x1, i1 = x1;
        if (inner.lo <= inner.hi) {
            i0 = std::clamp(static_cast<int>(std::ceil(inner.lo - 0.5)), x0, x1);
            i1 = std::clamp(static_cast<int>(std::floor(inner.hi - 0.5)) + 1, i0, x1);
        }
        std::uint32_t* line = pixels + static_cast<std::size_t>(row) * w;
        std::fill(line + i0, line + i1, 0u);
        for (int px = x0; px < x1; ++px) {
            if (px == i0) px = i1;
            if (px >= x1) break;
            const double cx = px + 0.5;
            double t = len2 > 0 ? ((cx - ax) * dx + (yc - ay) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double cover = std::clamp(r + 0.5 - std::hypot(cx - (ax + t * dx), yc - (ay + t * dy)), 0.0, 1.0);
            if (cover <= 0) continue;
            const auto keep = static_cast<std::uint32_t>(std::lround((1 - cover) * 256));
            std::uint32_t& p = line[px];
            // Premultiplied: every channel shrinks with the alpha.
            p = (((p >> 24 & 0xFF) * keep >> 8) << 24) | (((p >> 16 & 0xFF) * keep >> 8) << 16) |
                (((p >> 8 & 0xFF) * keep >> 8) << 8) | ((p & 0xFF) * keep >> 8);
        }
    }
    if (right <= left) return {};
    erasableData->markChanged();
    return {left, top, right - left, bottom - top};
}

void ScratchMask::reset() {
    erasableData->fillRect({0, 0, erasableData->width(), erasableData->height()}, WHOLE);
}

double ScratchMask::scratchedFraction() const {
    const std::uint32_t* p = erasableData->data();
    const std::size_t n = static_cast<std::size_t>(erasableData->width()) * erasableData->height();
    std::size_t gone = 0;
    for (std::size_t i = 0; i < n; ++i) gone += (p[i] >> 24) < 0x80;
    return static_cast<double>(gone) / static_cast<double>(n);
}

}  // namespace pages
