#include "runtime/render/cairo/ScaledCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/async/InParallel.h"
#include "runtime/render/cairo/CairoPaint.h"
#include "runtime/render/cairo/CairoSurface.h"
#include "runtime/render/cairo/SpareSurfaces.h"
#include "runtime/render/raster/Opacity.h"

namespace rt::render {

namespace {

// A copy's pixels: memory of its own (a spare surface's), or the picture's own.
struct CopyPixels {
    SurfaceHandle surface;  // ARGB32 for memory of its own
    BitmapDataPtr picture;
    const std::uint32_t* data() const { return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get())); }
    int width() const { return cairo_image_surface_get_width(surface.get()); }
    int height() const { return cairo_image_surface_get_height(surface.get()); }
    int stridePixels() const { return cairo_image_surface_get_stride(surface.get()) / 4; }
};

constexpr int kMaxSide = 8192;
constexpr double kFar = 1 << 24;  // offsets beyond this are not placed by whole pixels

struct Entry {
    std::weak_ptr<const BitmapData> picture;  // a freed picture's address may come back
    const BitmapData* raw = nullptr;
    std::uint64_t version = 0;
    bool smoothing = false;
    double a = 1, b = 0, c = 0, d = 1, fx = 0, fy = 0;
    // The copy (the picture itself when placed at whole pixels), where its first pixel
    // falls from the offset's whole pixels, and its wholly opaque box.
    std::shared_ptr<const CopyPixels> copy;
    int boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
    IntRect opaque;
    std::uint64_t generation = 0, lastFrame = 0;
    std::uint64_t revivals = 0;  // frames that drew it again after a pause
    std::size_t bytes = 0;       // 0 for the picture itself
    // A copy made ahead a few rows at a time: the rows drawn so far, and each row's
    // opaque run through its middle until the copy is whole.
    int rowsDrawn = 0;
    std::vector<raster::OpaqueRun> middleRuns;
    IntRect clear;  // copy pixels left clear: every sample falls in the picture's clear middle
    bool idle(std::uint64_t frame) const { return lastFrame + 1 < frame; }
    bool whole() const { return bytes == 0 || rowsDrawn >= copy->height(); }
};

// The same picture, pixels, smoothing and placement within a pixel.
bool samePlacement(const Entry& e, const BitmapData* picture, std::uint64_t version, bool smoothing, const Matrix& m,
                   double fx, double fy) {
    return e.raw == picture && e.version == version && e.smoothing == smoothing && e.a == m.a && e.b == m.b &&
           e.c == m.c && e.d == m.d && e.fx == fx && e.fy == fy;
}
bool holds(const Entry& e, const IntRect& box) {
    return e.boxX <= box.x && e.boxY <= box.y && e.boxX + e.boxWidth >= box.x + box.width &&
           e.boxY + e.boxHeight >= box.y + box.height;
}

struct Copies {
    std::vector<Entry> entries;
    std::uint64_t frame = 1, generations = 0;
    std::size_t bytes = 0;
};
Copies& copies() {
    static Copies all;
    return all;
}

// Which copy of those drawn before `frame` goes first: the one drawn again least often
// after a pause (a page's own picture, not the backgrounds pages share), then the least
// recently drawn, then the newest.
std::vector<Entry>::iterator firstToDrop(Copies& all, std::uint64_t frame) {
    auto first = all.entries.end();
    for (auto it = all.entries.begin(); it != all.entries.end(); ++it) {
        if (it->bytes == 0 || it->lastFrame >= frame) continue;
        if (first == all.entries.end() || it->revivals < first->revivals ||
            (it->revivals == first->revivals &&
             (it->lastFrame < first->lastFrame || (it->lastFrame == first->lastFrame && it->generation > first->generation))))
            first = it;
    }
    return first;
}

void drop(Copies& all, std::vector<Entry>::iterator it) {
    all.bytes -= it->bytes;
    all.entries.erase(it);
}

// Drops copies not drawn this frame until `needed` more fit.
bool makeRoom(Copies& all, std::size_t needed) {
    while (all.bytes + needed > kScaledCopiesBudget) {
        auto first = firstToDrop(all, all.frame - 1);  // idle ones first
        if (first == all.entries.end()) first = firstToDrop(all, all.frame);
        if (first == all.entries.end()) return false;
        drop(all, first);
    }
    return true;
}

// The copy is drawn in bands of fixed rows from its top, side by side on the helper
// threads: a screen-sized copy is the costliest drawing of a page's arrival. The bands
// are the same however many threads there are, so the pixels are too.
constexpr int kCopyBandRows = 128;

// Of a picture scaled along its sides onto whole pixels (a frame over the whole screen),
// the copy pixels whose every sample (the filter's reach with room to spare) falls in its
// clear middle: they stay clear, as the memory is cleared, and need not be drawn (most of
// a frame). Only there: Cairo cut so draws every other pixel as it would uncut, while a
// fractional edge would be blended otherwise.
IntRect clearInCopy(const BitmapData& picture, const Matrix& m, int width, int height) {
    if (m.b != 0 || m.c != 0 || !picture.transparent()) return {};
    const auto whole = [](double v) { return v == std::floor(v); };
    if (!whole(m.tx) || !whole(m.ty) || !whole(m.tx + m.a * picture.width()) || !whole(m.ty + m.d * picture.height()))
        return {};
    const IntRect c = raster::clearBox(picture.data(), picture.width(), picture.height(), picture.stride() / 4);
    const double reachX = 2 + 1 / std::abs(m.a), reachY = 2 + 1 / std::abs(m.d);
    if (c.width <= 2 * reachX || c.height <= 2 * reachY) return {};
    // Copy pixel centres whose picture point lies that far inside the clear box.
    const double ax = m.a * (c.x + reachX) + m.tx, bx = m.a * (c.x + c.width - reachX) + m.tx;
    const double ay = m.d * (c.y + reachY) + m.ty, by = m.d * (c.y + c.height - reachY) + m.ty;
    const int x0 = std::max(0, int(std::ceil(std::min(ax, bx) - 0.5)));
    const int x1 = std::min(width, int(std::floor(std::max(ax, bx) - 0.5)) + 1);
    const int y0 = std::max(0, int(std::ceil(std::min(ay, by) - 0.5)));
    const int y1 = std::min(height, int(std::floor(std::max(ay, by) - 0.5)) + 1);
    if (x1 - x0 < 64 || y1 - y0 < 64) return {};  // not worth a cut
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rows [begin, end) of the copy, begin a multiple of kCopyBandRows. Each band is cleared
// first: the memory may be a spare's. Each row's opaque run through its middle is found
// by the band's thread, while the rows are at hand (`middleRuns` holds the copy's height).
// Pixels within `clear` are left as cleared.
void drawInBands(const BitmapData& picture, bool smoothing, const Matrix& m, cairo_surface_t* copy, int begin, int end,
                 const IntRect& clear, std::vector<raster::OpaqueRun>& middleRuns) {
    cairo_surface_flush(copy);
    const int width = cairo_image_surface_get_width(copy), height = std::min(end, cairo_image_surface_get_height(copy));
    const int stride = cairo_image_surface_get_stride(copy);
    unsigned char* data = cairo_image_surface_get_data(copy);
    const int firstBand = begin / kCopyBandRows;
    const int bands = (height + kCopyBandRows - 1) / kCopyBandRows - firstBand;
    if (bands <= 0) return;
    if (!picture.transparent()) raster::alphaBytesFull(picture);  // read once, not by every band
    inParallel(bands, [&](int band) {
        const int y0 = (firstBand + band) * kCopyBandRows, rows = std::min(kCopyBandRows, height - y0);
        unsigned char* first = data + std::ptrdiff_t(y0) * stride;
        std::memset(first, 0, std::size_t(rows) * std::size_t(stride));
        SurfaceHandle surface(cairo_image_surface_create_for_data(first, CAIRO_FORMAT_ARGB32, width, rows, stride));
        ContextHandle cr(cairo_create(surface.get()));
        if (clear.width > 0 && clear.y < y0 + rows && clear.y + clear.height > y0) {
            // Whole pixels on both sides of the cut: each pixel is drawn as without it, or left clear.
            cairo_rectangle(cr.get(), 0, 0, width, rows);
            cairo_rectangle(cr.get(), clear.x, clear.y - y0, clear.width, clear.height);
            cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr.get());
            cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_WINDING);
        }
        paintBitmap(cr.get(), picture, smoothing, Matrix::translation(0, -y0).after(m), 1);
        cr.reset();
        cairo_surface_flush(surface.get());
        for (int y = y0; y < y0 + rows; ++y)
            middleRuns[std::size_t(y)] = raster::opaqueRunThrough(
                reinterpret_cast<const std::uint32_t*>(first + std::ptrdiff_t(y - y0) * stride), width, width / 2);
    });
    cairo_surface_mark_dirty(copy);
}

// Draws rows of the entry's copy not drawn yet, `*rows` at most (rounded up to whole
// bands) or all when null; the opaque box once whole.
void drawRows(Entry& e, const BitmapData& picture, int* rows) {
    if (rows && *rows <= 0) return;
    const int height = e.copy->height();
    int end = height;
    if (rows) end = std::min(height, (e.rowsDrawn + *rows + kCopyBandRows - 1) / kCopyBandRows * kCopyBandRows);
    e.middleRuns.resize(std::size_t(height));
    const Matrix m{e.a, e.b, e.c, e.d, e.fx - e.boxX, e.fy - e.boxY};
    if (e.rowsDrawn == 0) e.clear = clearInCopy(picture, m, e.copy->width(), height);
    drawInBands(picture, e.smoothing, m, e.copy->surface.get(), e.rowsDrawn, end, e.clear, e.middleRuns);
    if (rows) *rows = std::max(0, *rows - (end - e.rowsDrawn));
    e.rowsDrawn = end;
    if (!e.whole()) return;
    e.opaque = raster::opaqueBox(e.copy->data(), e.copy->width(), height, e.copy->stridePixels(), e.middleRuns);
    std::vector<raster::OpaqueRun>().swap(e.middleRuns);
}

std::optional<ScaledCopy> copyWithin(const BitmapDataPtr& picture, bool smoothing, const Matrix& m,
                                     const IntRect* shows, int* rows, bool& pending) {
    pending = false;
    if (!picture || picture->width() <= 0 || picture->height() <= 0 || !std::isfinite(m.tx) || !std::isfinite(m.ty) ||
        std::abs(m.tx) > kFar || std::abs(m.ty) > kFar)
        return std::nullopt;
    Copies& all = copies();
    const double px = std::floor(m.tx), py = std::floor(m.ty);
    const double fx = m.tx - px, fy = m.ty - py;  // exact: the copy is drawn where Cairo would draw the picture
    const bool itself = m.isTranslationOnly() && fx == 0 && fy == 0;
    // The box the copy must hold, from the offset's whole pixels.
    IntRect box{0, 0, picture->width(), picture->height()};
    if (!itself) {
        const Rect dev = Matrix{m.a, m.b, m.c, m.d, fx, fy}.applyToRect({0, 0, double(picture->width()), double(picture->height())});
        if (dev.isEmpty() || !std::isfinite(dev.width) || !std::isfinite(dev.height)) return std::nullopt;
        // One pixel more each side for the antialiased edges.
        const double x0 = std::floor(dev.x) - 1, y0 = std::floor(dev.y) - 1;
        const double w = std::ceil(dev.right()) + 1 - x0, h = std::ceil(dev.bottom()) + 1 - y0;
        if (w > kMaxSide || h > kMaxSide) return std::nullopt;
        box = {int(x0), int(y0), int(w), int(h)};
        if (shows) {
            const int bx0 = std::max(box.x, shows->x - 1 - int(px)), by0 = std::max(box.y, shows->y - 1 - int(py));
            const int bx1 = std::min(box.x + box.width, shows->x + shows->width + 1 - int(px));
            const int by1 = std::min(box.y + box.height, shows->y + shows->height + 1 - int(py));
            if (bx0 >= bx1 || by0 >= by1) return std::nullopt;
            IntRect part{bx0, by0, bx1 - bx0, by1 - by0};
            // A part copy of the same placement that does not hold this part (two covers side
            // by side, a cut that moves) grows to hold both, and replaces it: parts never pile up.
            for (const Entry& e : all.entries)
                if (samePlacement(e, picture.get(), picture->version(), smoothing, m, fx, fy)) {
                    const int ux0 = std::min(part.x, e.boxX), uy0 = std::min(part.y, e.boxY);
                    const int ux1 = std::max(part.x + part.width, e.boxX + e.boxWidth);
                    const int uy1 = std::max(part.y + part.height, e.boxY + e.boxHeight);
                    part = {ux0, uy0, ux1 - ux0, uy1 - uy0};
                }
            if (2 * std::int64_t(part.width) * part.height < std::int64_t(box.width) * box.height) box = part;
        }
    }
    auto found = std::find_if(all.entries.begin(), all.entries.end(), [&](const Entry& e) {
        return samePlacement(e, picture.get(), picture->version(), smoothing, m, fx, fy) && e.picture.lock() == picture &&
               holds(e, box);
    });
    if (found == all.entries.end()) {
        Entry e;
        e.picture = picture;
        e.raw = picture.get();
        e.version = picture->version();
        e.smoothing = smoothing;
        e.a = m.a;
        e.b = m.b;
        e.c = m.c;
        e.d = m.d;
        e.fx = fx;
        e.fy = fy;
        e.boxX = box.x;
        e.boxY = box.y;
        e.boxWidth = box.width;
        e.boxHeight = box.height;
        if (itself) {
            e.copy = std::make_shared<CopyPixels>(CopyPixels{surfaceFor(*picture), picture});
            e.opaque = raster::opaqueBox(picture->data(), picture->width(), picture->height(), picture->stride() / 4);
        } else {
            e.bytes = std::size_t(box.width) * std::size_t(box.height) * 4;
            if (!makeRoom(all, e.bytes)) return std::nullopt;
            e.copy = std::make_shared<CopyPixels>(CopyPixels{spareSurface(box.width, box.height), nullptr});
            all.bytes += e.bytes;
        }
        e.generation = ++all.generations;
        e.lastFrame = all.frame;
        // Copies of the same placement that this one holds are of no more use.
        for (auto it = all.entries.begin(); it != all.entries.end();) {
            if (it->bytes > 0 && samePlacement(*it, e.raw, e.version, e.smoothing, m, fx, fy) &&
                holds(e, {it->boxX, it->boxY, it->boxWidth, it->boxHeight})) {
                all.bytes -= it->bytes;
                it = all.entries.erase(it);
            } else {
                ++it;
            }
        }
        all.entries.push_back(std::move(e));
        found = all.entries.end() - 1;
    } else if (found->idle(all.frame)) {
        ++found->revivals;
    }
    found->lastFrame = all.frame;
    if (!found->whole()) {
        drawRows(*found, *picture, rows);
        pending = !found->whole();
        if (pending) return std::nullopt;
    }
    const Entry& e = *found;
    ScaledCopy out;
    out.pixels = e.copy->data();
    out.stridePixels = e.copy->stridePixels();
    out.width = e.copy->width();
    out.height = e.copy->height();
    out.x = int(px) + e.boxX;
    out.y = int(py) + e.boxY;
    if (e.opaque.width > 0 && e.opaque.height > 0) out.opaque = {out.x + e.opaque.x, out.y + e.opaque.y, e.opaque.width, e.opaque.height};
    out.keep = e.copy;
    out.surface = e.copy->surface.get();
    out.generation = e.generation;
    return out;
}

}  // namespace

std::optional<ScaledCopy> scaledCopy(const BitmapDataPtr& picture, bool smoothing, const Matrix& m,
                                     const IntRect* shows) {
    bool pending = false;
    return copyWithin(picture, smoothing, m, shows, nullptr, pending);
}

std::optional<ScaledCopy> scaledCopyAhead(const BitmapDataPtr& picture, bool smoothing, const Matrix& m,
                                          const IntRect* shows, int& rows, bool& pending) {
    return copyWithin(picture, smoothing, m, shows, &rows, pending);
}

void scaledCopiesFrameDone() {
    Copies& all = copies();
    std::size_t idleBytes = 0;
    std::erase_if(all.entries, [&](const Entry& e) {
        const auto picture = e.picture.lock();
        const bool idle = e.idle(all.frame);
        // The picture itself is not kept idle: that would keep the picture alive.
        const bool gone = !picture || (idle && (e.bytes == 0 || picture->version() != e.version));
        if (gone) all.bytes -= e.bytes;
        else if (idle) idleBytes += e.bytes;
        return gone;
    });
    while (idleBytes > kIdleScaledCopiesBudget) {
        const auto first = firstToDrop(all, all.frame - 1);
        idleBytes -= first->bytes;
        drop(all, first);
    }
    ++all.frame;
}

std::size_t scaledCopiesBytes() { return copies().bytes; }

}  // namespace rt::render
