#include "runtime/render/cairo/DirectFrame.h"

#include <algorithm>
#include <atomic>

#include "runtime/async/InParallel.h"
#include "runtime/render/cairo/FrameDamage.h"
#include "runtime/render/cairo/SpareSurfaces.h"

namespace rt::render {

namespace {

std::atomic<bool> bandsOn{true};

// The placements of the pictures drawn directly in the last frame. Renderer state
// across frames: an object freed and another born at its address costs at most
// one frame drawn with the other filter.
std::unordered_map<const DisplayObject*, Matrix>& lastPlacements() {
    static std::unordered_map<const DisplayObject*, Matrix> last;
    return last;
}

// The last frame the span routines drew wholly, and the screen as it left it.
// Renderer state across frames, like the placements. Only a screen held by a
// shared pointer is known again for sure: another at the same address is not it.
struct LastFrame {
    bool valid = false;
    std::weak_ptr<const BitmapData> screen;
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    std::uint64_t version = 0;
    std::uint32_t background = 0;
    std::vector<DirectItem> items;
    std::vector<ItemSpans> spans;
    std::vector<std::vector<raster::Run>> covers;
    std::vector<std::vector<std::uint32_t>> coverRow;
    std::vector<CairoPart> parts;
    // The screen under the curtain the last frame laid, where it lays it. Its 8 MB come
    // from the spares: fresh memory would cost milliseconds of first touches in the
    // frame a curtain comes or lifts.
    SurfaceHandle under;
    std::uint32_t* underRow(int y) {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(under.get()) +
                                                std::ptrdiff_t(y) * cairo_image_surface_get_stride(under.get()));
    }
    bool underKept = false;
    // Spans of items two frames back, kept for their memory.
    std::vector<ItemSpans> spareSpans;
    std::vector<std::vector<raster::Run>> spareCovers;
    std::vector<std::vector<std::uint32_t>> spareCoverRows;
};
LastFrame& lastFrame() {
    static LastFrame last;
    return last;
}

template <class T>
void spare(std::vector<T>& from, std::vector<T>& to) {
    for (T& v : from) to.push_back(std::move(v));
    from.clear();
}
template <class T>
T fromSpare(std::vector<T>& pool) {
    if (pool.empty()) return {};
    T v = std::move(pool.back());
    pool.pop_back();
    return v;
}

// Rows hold a handful of spans and runs: appended one by one, inline, rather than
// through a memmove call each.
template <class T>
void append(std::vector<T>& to, const T* from, const T* end) {
    for (; from != end; ++from) to.push_back(*from);
}

bool sameSides(const std::vector<raster::Side>& a, const std::vector<raster::Side>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const raster::Side& p, const raster::Side& q) {
        return p.top == q.top && p.bottom == q.bottom && p.x == q.x && p.y == q.y && p.slope == q.slope &&
               p.ramp == q.ramp;
    });
}
bool sameRegion(const raster::Region& a, const raster::Region& b) {
    return a.rowBegin == b.rowBegin && a.rowEnd == b.rowEnd &&
           std::equal(a.polygons.begin(), a.polygons.end(), b.polygons.begin(), b.polygons.end(), sameSides);
}
bool sameCover(const std::optional<IntRect>& a, const std::optional<IntRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}

}  // namespace

DirectFrame::DirectFrame(BitmapData& target, cairo_surface_t* surface) : target_(target), surface_(surface) {}

// Runs once the screen is marked changed: its version then is the one to find again.
DirectFrame::~DirectFrame() {
    lastPlacements() = std::move(placements_);
    LastFrame& last = lastFrame();
    last.valid = spansFound_ && !cairoUnknown_ && background_.has_value();
    last.underKept = last.valid && underKept_;
    if (curtain_ == std::size_t(-1)) last.under.reset();  // no curtain: its 8 MB go back
    spare(last.spans, last.spareSpans);
    spare(last.covers, last.spareCovers);
    spare(last.coverRow, last.spareCoverRows);
    last.items.clear();
    last.parts.clear();
    if (!spansFound_) return;
    // The spans are kept even when the screen cannot be compared: the next frame
    // takes those of items cut the same way.
    last.width = width();
    last.height = height();
    last.items = std::move(items_);
    last.spans = std::move(spans_);
    last.covers = std::move(covers_);
    last.coverRow = std::move(coverRow_);
    if (!last.valid) return;
    last.screen = target_.weak_from_this();
    last.pixels = target_.data();
    last.version = target_.version();
    last.background = *background_;
    last.parts = std::move(parts_);
}

void DirectFrame::add(DirectItem item) {
    const std::size_t i = items_.size();
    items_.push_back(std::move(item));
    groupEnd_.push_back(i + 1);
    if (groupStarts_) {
        groupStarts_ = false;
        return;
    }
    for (std::size_t k = i; k > 0 && groupEnd_[k - 1] == i; --k) groupEnd_[k - 1] = i + 1;
}

const DirectItem* DirectFrame::itemFor(const DisplayObject& o) {
    for (std::size_t i = nextItem_; i < items_.size(); ++i) {
        if (items_[i].object != &o) continue;
        nextItem_ = i + 1;
        return &items_[i];
    }
    return nullptr;
}

bool DirectFrame::moving(const DisplayObject& o, const Matrix& m) {
    placements_[&o] = m;
    const auto& last = lastPlacements();
    const auto it = last.find(&o);
    // A cut picture first seen (a turning page's flap as the turn starts) would be
    // copied whole for the sliver the cut shows: it counts as moving until seen at rest.
    if (it == last.end()) return o.hasClipPolygon();
    return !(it->second == m);
}

std::pair<int, int> DirectFrame::paintedRows() const {
    if (!spansFound_ || cairoUnknown_) return {0, height()};
    int begin = height(), end = 0;
    for (int y = 0; y < height(); ++y) {
        const raster::Run& d = damage_[std::size_t(y)];
        if (d.begin >= d.end) continue;
        begin = std::min(begin, y);
        end = y + 1;
    }
    return begin < end ? std::pair{begin, end} : std::pair{0, 0};
}

void DirectFrame::findSpans() {
    spansFound_ = true;
    const std::size_t n = items_.size(), rows = std::size_t(height());
    LastFrame& last = lastFrame();
    spans_.resize(n);
    covers_.resize(n);
    coverRow_.resize(n);
    reused_.assign(n, false);
    const bool sameSize = last.width == width() && last.height == height();
    // Each item and part is known again by its object, whatever came or went around it.
    const std::vector<DrawnThing> was = drawingOrder(last.items, last.parts), now = drawingOrder(items_, parts_);
    const std::vector<int> match = matchDrawing(was, now);
    itemMatch_.assign(n, -1);
    partMatch_.assign(parts_.size(), -1);
    for (std::size_t k = 0; k < now.size(); ++k)
        if (match[k] >= 0) (now[k].part ? partMatch_ : itemMatch_)[now[k].index] = int(was[std::size_t(match[k])].index);
    for (std::size_t i = 0; i < n; ++i) {
        const DirectItem& item = items_[i];
        // Mostly the pages stay put while the sheet moves: their spans are the last frame's.
        const int j = itemMatch_[i];
        if (sameSize && j >= 0 && sameRegion(last.items[std::size_t(j)].region, item.region) &&
            sameCover(last.items[std::size_t(j)].cover, item.cover)) {
            spans_[i] = std::move(last.spans[std::size_t(j)]);
            covers_[i] = std::move(last.covers[std::size_t(j)]);
            coverRow_[i] = std::move(last.coverRow[std::size_t(j)]);
            reused_[i] = true;
            continue;
        }
        ItemSpans& spans = spans_[i];
        spans = fromSpare(last.spareSpans);
        spans.spans.clear();
        spans.pixels.clear();
        spans.rowStart.resize(rows + 1);
        covers_[i] = fromSpare(last.spareCovers);
        covers_[i].clear();
        coverRow_[i] = fromSpare(last.spareCoverRows);
        coverRow_[i].clear();
        if (item.cover) coverRow_[i].resize(rows + 1);
        for (int y = 0; y < height(); ++y) {
            spans.rowStart[std::size_t(y)] = std::uint32_t(spans.spans.size());
            if (y < item.region.rowBegin || y >= item.region.rowEnd) {
                if (item.cover) coverRow_[i][std::size_t(y)] = std::uint32_t(covers_[i].size());
                continue;
            }
            const auto& row = rows_.of(item.region, y);
            append(spans.spans, row.data(), row.data() + row.size());
            for (const raster::Span& s : row) spans.pixels.push_back(raster::pixelsOf(s, width()));
            if (!item.cover) continue;
            coverRow_[i][std::size_t(y)] = std::uint32_t(covers_[i].size());
            const IntRect& c = *item.cover;
            if (y < c.y || y >= c.y + c.height) continue;
            for (auto k = spans.rowStart[std::size_t(y)]; k < spans.pixels.size(); ++k) {
                const raster::SpanPixels& p = spans.pixels[k];
                const int b = std::max(p.solidBegin, c.x), e = std::min(p.solidEnd, c.x + c.width);
                if (b < e) covers_[i].push_back({b, e});
            }
        }
        spans.rowStart.back() = std::uint32_t(spans.spans.size());
        if (item.cover) coverRow_[i].back() = std::uint32_t(covers_[i].size());
    }
    curtain_ = std::size_t(-1);
    if (n > 0 && std::holds_alternative<raster::VeilPainter>(items_.back().painter) && !items_.back().cover &&
        (parts_.empty() || parts_.back().itemsBefore < n))
        curtain_ = n - 1;
    findDamage();
}

void DirectFrame::findDamage() {
    damage_.assign(std::size_t(height()), {0, width()});
    LastFrame& last = lastFrame();
    if (curtain_ != std::size_t(-1) &&
        (!last.under || cairo_image_surface_get_width(last.under.get()) != width() ||
         cairo_image_surface_get_height(last.under.get()) != height()))
        last.under = spareSurface(width(), height());
    underKept_ = curtain_ != std::size_t(-1);  // the whole screen is painted: so is all under the curtain
    // The screen must hold exactly what the last frame left, drawn from the same
    // kind of items and Cairo parts; a Cairo drawing not known again repaints the
    // whole frame.
    if (!last.valid || cairoUnknown_ || !background_ || last.screen.lock().get() != &target_ ||
        last.pixels != target_.data() || last.width != width() || last.height != height() ||
        last.version != target_.version() || last.background != *background_)
        return;
    // An item cut as before had its spans taken: they are the ones it had.
    std::vector<const ItemSpans*> before(last.items.size());
    for (std::size_t j = 0; j < before.size(); ++j) before[j] = &last.spans[j];
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (reused_[i]) before[std::size_t(itemMatch_[i])] = &spans_[i];
    // The same curtain laid over a kept screen: what it covers is worked out apart.
    const bool sameCurtain = curtain_ != std::size_t(-1) && itemMatch_[curtain_] == int(last.items.size()) - 1 &&
                             reused_[curtain_] && std::holds_alternative<raster::VeilPainter>(last.items.back().painter);
    const bool underWasKept = sameCurtain && last.underKept;
    // A curtain come over the screen: what it covers is what the screen shows now.
    const bool newCurtain = curtain_ != std::size_t(-1) && itemMatch_[curtain_] < 0;
    damagedRows(last.items, before, items_, spans_, itemMatch_, reused_, damage_,
                underWasKept || newCurtain ? curtain_ : std::size_t(-1));
    auto damageBox = [&](const IntRect& b) {
        for (int y = std::max(b.y, 0); y < std::min(b.y + b.height, height()); ++y) {
            raster::Run& d = damage_[std::size_t(y)];
            const int x0 = std::max(b.x, 0), x1 = std::min(b.x + b.width, width());
            if (x0 >= x1) continue;
            if (d.begin >= d.end) {
                d = {x0, x1};
            } else {
                d = {std::min(d.begin, x0), std::max(d.end, x1)};
            }
        }
    };
    std::vector<bool> kept(last.parts.size(), false);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const CairoPart& now = parts_[i];
        if (partMatch_[i] < 0) {
            damageBox(now.box);
            continue;
        }
        const CairoPart& was = last.parts[std::size_t(partMatch_[i])];
        kept[std::size_t(partMatch_[i])] = true;
        if (was.key == now.key && was.box.x == now.box.x && was.box.y == now.box.y &&
            was.box.width == now.box.width && was.box.height == now.box.height)
            continue;
        damageBox(was.box);
        damageBox(now.box);
    }
    for (std::size_t j = 0; j < last.parts.size(); ++j)
        if (!kept[j]) damageBox(last.parts[j].box);
    if (curtain_ == std::size_t(-1)) return;
    auto curtainRows = [&] {
        for (int y = items_[curtain_].region.rowBegin; y < items_[curtain_].region.rowEnd; ++y) {
            raster::Run& d = damage_[std::size_t(y)];
            const raster::Run c = rowDifference({}, {}, spans_[curtain_].row(y), spans_[curtain_].rowPixels(y), false);
            if (c.begin < c.end) d = d.begin < d.end ? raster::Run{std::min(d.begin, c.begin), std::max(d.end, c.end)} : c;
        }
    };
    if (underWasKept || newCurtain) {
        const bool nothingUnder =
            std::all_of(damage_.begin(), damage_.end(), [](const raster::Run& d) { return d.begin >= d.end; });
        // Nothing under it changed: the kept screen (or the screen itself) is what lies there.
        if (nothingUnder) {
            if (underWasKept && sameContent(last.items.back(), items_[curtain_])) return;
            curtainOnly_ = true;
            underFromScreen_ = newCurtain;
            curtainRows();
            return;
        }
        if (newCurtain) curtainRows();
    }
    if (underWasKept) {
        // What changed under it is kept again as it is painted.
        if (!sameContent(last.items.back(), items_[curtain_])) curtainRows();
        return;
    }
    // Kept afresh only where this frame paints all the curtain covers.
    for (int y = items_[curtain_].region.rowBegin; y < items_[curtain_].region.rowEnd && underKept_; ++y) {
        const raster::Run& d = damage_[std::size_t(y)];
        const raster::Run c = rowDifference({}, {}, spans_[curtain_].row(y), spans_[curtain_].rowPixels(y), false);
        underKept_ = c.begin >= c.end || (d.begin <= c.begin && d.end >= c.end);
    }
}

void DirectFrame::keepUnder(int y, raster::Run d) {
    const std::uint32_t* row = target_.data() + std::ptrdiff_t(y) * (target_.stride() / 4);
    std::copy(row + d.begin, row + d.end, lastFrame().underRow(y) + d.begin);
}

void DirectFrame::layCurtainOnly() {
    const DirectItem& curtain = items_[curtain_];
    LastFrame& last = lastFrame();
    for (int y = curtain.region.rowBegin; y < curtain.region.rowEnd; ++y) {
        const raster::Run& d = damage_[std::size_t(y)];
        if (d.begin >= d.end) continue;
        std::uint32_t* row = target_.data() + std::ptrdiff_t(y) * (target_.stride() / 4);
        if (underFromScreen_) {
            keepUnder(y, d);
        } else {
            std::copy(last.underRow(y) + d.begin, last.underRow(y) + d.end, row + d.begin);
        }
        coveredFrom(items_.size(), y, covered_);
        std::visit([&](const auto& p) { paintRow(spans_[curtain_], covered_, p, y); }, curtain.painter);
    }
}

void DirectFrame::clipCairo(cairo_t* cr) {
    if (!cairoDraws_) return;
    if (!spansFound_) findSpans();
    if (curtainOnly_) {  // Cairo's parts all lie under the kept screen
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
        return;
    }
    bool whole = true;
    for (const raster::Run& d : damage_) whole = whole && d.begin <= 0 && d.end >= width();
    if (whole) return;
    // Rows painted alike are one rectangle.
    cairo_new_path(cr);
    for (int y = 0; y < height();) {
        const raster::Run d = damage_[std::size_t(y)];
        int end = y + 1;
        while (end < height() && damage_[std::size_t(end)].begin == d.begin && damage_[std::size_t(end)].end == d.end) ++end;
        if (d.begin < d.end) cairo_rectangle(cr, d.begin, y, d.end - d.begin, end - y);
        y = end;
    }
    cairo_clip(cr);
}

template <class Painter>
void DirectFrame::paintRow(const ItemSpans& spans, std::span<const raster::Run> covered, Painter& painter, int y) {
    const auto b = spans.rowStart[std::size_t(y)], e = spans.rowStart[std::size_t(y) + 1];
    if (b == e) return;
    // Wholly covered rows are common (a page under the pages above it): passed at once.
    if (covered.size() == 1 && covered[0].begin <= 0 && covered[0].end >= width()) return;
    std::uint32_t* row = target_.data() + std::ptrdiff_t(y) * (target_.stride() / 4);
    for (auto k = b; k < e; ++k) raster::paintRow(painter, row, y, spans.spans[k], spans.pixels[k], covered);
}

// Row y's pixels that what is drawn after items [from, items_.size()) leaves alone:
// those this frame does not paint, and those the later items' covers replace.
void DirectFrame::coveredFrom(std::size_t from, int y, std::vector<raster::Run>& out) const {
    out.clear();
    const raster::Run damage = damage_[std::size_t(y)];
    if (damage.begin > 0) out.push_back({0, damage.begin});
    if (damage.end < width()) out.push_back({damage.end, width()});
    for (std::size_t i = from; i < items_.size(); ++i) {
        if (coverRow_[i].empty()) continue;
        const auto* runs = covers_[i].data();
        append(out, runs + coverRow_[i][std::size_t(y)], runs + coverRow_[i][std::size_t(y) + 1]);
    }
    raster::sortAndMerge(out);
}

void DirectFrame::addCovers(std::size_t i, int y, std::vector<raster::Run>& out) const {
    if (coverRow_[i].empty()) return;
    const auto* runs = covers_[i].data();
    const auto b = coverRow_[i][std::size_t(y)], e = coverRow_[i][std::size_t(y) + 1];
    for (auto k = b; k < e; ++k) raster::addRun(out, runs[k]);
}

void DirectFrame::paint(const DirectItem& item) {
    const std::size_t first = std::size_t(&item - items_.data());
    if (first < paintedEnd_) return;
    if (!spansFound_) findSpans();
    cairo_surface_flush(surface_);
    if (curtainOnly_) {
        backgroundDue_ = false;
        paintedEnd_ = groupEnd_[first];
        if (curtain_ >= first && curtain_ < paintedEnd_) layCurtainOnly();
        cairo_surface_mark_dirty(surface_);
        return;
    }
    // The background waits for the first group when nothing is drawn between them,
    // so each row is fetched and its covers merged once for both.
    const bool withBackground = backgroundDue_ && first == 0;
    if (backgroundDue_ && !withBackground) paintBackgroundRows();
    backgroundDue_ = false;
    const std::size_t end = groupEnd_[first];
    int rowBegin = height(), rowEnd = 0;
    for (std::size_t i = first; i < end; ++i) {
        rowBegin = std::min(rowBegin, items_[i].region.rowBegin);
        rowEnd = std::max(rowEnd, items_[i].region.rowEnd);
    }
    if (withBackground) rowBegin = 0, rowEnd = height();
    // Rows are painted apart from each other: a frame painting many of them (a page
    // arriving, a turn over the whole screen) paints bands of them at once.
    int damaged = 0;
    for (int y = rowBegin; y < rowEnd; ++y) damaged += damage_[std::size_t(y)].begin < damage_[std::size_t(y)].end;
    const int bands = bandsOn && damaged >= 2 * kPaintBandRows ? (rowEnd - rowBegin + kPaintBandRows - 1) / kPaintBandRows : 1;
    if (scratch_.size() < std::size_t(bands)) scratch_.resize(std::size_t(bands));
    auto paintBand = [&](int band) {
        const int from = rowBegin + band * kPaintBandRows;
        const int to = bands == 1 ? rowEnd : std::min(rowEnd, from + kPaintBandRows);
        paintRows(first, end, from, to, withBackground, scratch_[std::size_t(band)]);
    };
    if (bands == 1) {
        paintBand(0);
    } else {
        inParallel(bands, paintBand);
    }
    paintedEnd_ = end;
    cairo_surface_mark_dirty(surface_);
}

bool paintInBands(bool on) { return bandsOn.exchange(on); }

void DirectFrame::paintRows(std::size_t first, std::size_t end, int rowBegin, int rowEnd, bool withBackground,
                            RowScratch& scratch) {
    scratch.coveredAt.resize(end - first + 1);
    for (int y = rowBegin; y < rowEnd; ++y) {
        const raster::Run& d = damage_[std::size_t(y)];
        if (d.begin >= d.end) continue;
        // What each item of the group leaves alone: worked out from the top down, once,
        // into one list (item i's runs are runs[coveredAt[i - first] ..]).
        coveredFrom(end, y, scratch.covered);
        scratch.runs.clear();
        for (std::size_t i = end; i-- > first;) {
            scratch.coveredAt[i - first] = scratch.runs.size();
            append(scratch.runs, scratch.covered.data(), scratch.covered.data() + scratch.covered.size());
            addCovers(i, y, scratch.covered);
        }
        // Now scratch.covered holds what every item leaves alone: the background fills the rest.
        if (withBackground) fillBackground(y, scratch.covered);
        for (std::size_t i = first; i < end; ++i) {
            const std::size_t from = scratch.coveredAt[i - first];
            const std::size_t to = i == first ? scratch.runs.size() : scratch.coveredAt[i - first - 1];
            const std::span<const raster::Run> covered(scratch.runs.data() + from, to - from);
            if (i == curtain_) keepUnder(y, d);
            std::visit([&](const auto& p) { paintRow(spans_[i], covered, p, y); }, items_[i].painter);
        }
    }
}

void DirectFrame::fillBackground(int y, std::span<const raster::Run> covered) {
    std::uint32_t* row = target_.data() + std::ptrdiff_t(y) * (target_.stride() / 4);
    const std::uint32_t color = 0xFF000000u | *background_;
    int x = 0;
    for (const raster::Run& r : covered) {
        if (r.begin > x) std::fill(row + x, row + std::min(r.begin, width()), color);
        x = std::max(x, r.end);
        if (x >= width()) return;
    }
    if (x < width()) std::fill(row + x, row + width(), color);
}

void DirectFrame::paintBackground(std::uint32_t rgb) {
    background_ = rgb;
    if (!spansFound_) findSpans();
    if (curtainOnly_) return;
    if (!items_.empty() && !cairoBeforeItems_) {
        backgroundDue_ = true;
        return;
    }
    cairo_surface_flush(surface_);
    paintBackgroundRows();
    cairo_surface_mark_dirty(surface_);
}

void DirectFrame::paintBackgroundRows() {
    // Mostly one page covers the whole screen: such rows are passed at once.
    auto wholeRowCovered = [&](int y) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (coverRow_[i].empty()) continue;
            for (auto k = coverRow_[i][std::size_t(y)]; k < coverRow_[i][std::size_t(y) + 1]; ++k)
                if (covers_[i][k].begin <= 0 && covers_[i][k].end >= width()) return true;
        }
        return false;
    };
    for (int y = 0; y < height(); ++y) {
        const raster::Run& d = damage_[std::size_t(y)];
        if (d.begin >= d.end || wholeRowCovered(y)) continue;
        coveredFrom(0, y, covered_);
        fillBackground(y, covered_);
    }
}

}  // namespace rt::render
