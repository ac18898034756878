#include "runtime/render/cairo/DirectFrame.h"

#include <algorithm>

namespace rt::render {

namespace {

// The placements of the pictures drawn directly in the last frame. Renderer state
// across frames: an object freed and another born at its address costs at most
// one frame drawn with the other filter.
std::unordered_map<const DisplayObject*, Matrix>& lastPlacements() {
    static std::unordered_map<const DisplayObject*, Matrix> last;
    return last;
}

}  // namespace

DirectFrame::DirectFrame(BitmapData& target, cairo_surface_t* surface) : target_(target), surface_(surface) {}

DirectFrame::~DirectFrame() { lastPlacements() = std::move(placements_); }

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
    return it != last.end() && !(it->second == m);
}

void DirectFrame::findSpans() {
    spansFound_ = true;
    const std::size_t n = items_.size(), rows = std::size_t(height());
    spans_.assign(n, {});
    spanRow_.assign(n, std::vector<std::uint32_t>(rows + 1));
    covers_.assign(n, {});
    coverRow_.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        const DirectItem& item = items_[i];
        auto& spans = spans_[i];
        if (item.cover) coverRow_[i].resize(rows + 1);
        for (int y = 0; y < height(); ++y) {
            spanRow_[i][std::size_t(y)] = std::uint32_t(spans.size());
            const auto& row = rows_.of(item.region, y);
            spans.insert(spans.end(), row.begin(), row.end());
            if (!item.cover) continue;
            coverRow_[i][std::size_t(y)] = std::uint32_t(covers_[i].size());
            const IntRect& c = *item.cover;
            if (y < c.y || y >= c.y + c.height) continue;
            for (const raster::Span& s : row) {
                const raster::SpanPixels p = raster::pixelsOf(s, width());
                const int b = std::max(p.solidBegin, c.x), e = std::min(p.solidEnd, c.x + c.width);
                if (b < e) covers_[i].push_back({b, e});
            }
        }
        spanRow_[i].back() = std::uint32_t(spans.size());
        if (item.cover) coverRow_[i].back() = std::uint32_t(covers_[i].size());
    }
}

template <class Painter>
void DirectFrame::paintRow(std::span<const raster::Span> spans, std::size_t firstAbove, Painter& painter, int y) {
    if (spans.empty()) return;
    covered_.clear();
    for (std::size_t i = firstAbove; i < items_.size(); ++i) {
        if (coverRow_[i].empty()) continue;
        const auto* runs = covers_[i].data();
        covered_.insert(covered_.end(), runs + coverRow_[i][std::size_t(y)], runs + coverRow_[i][std::size_t(y) + 1]);
    }
    raster::sortAndMerge(covered_);
    std::uint32_t* row = target_.data() + std::ptrdiff_t(y) * (target_.stride() / 4);
    for (const raster::Span& s : spans) raster::paintRow(painter, row, y, s, width(), covered_);
}

void DirectFrame::paint(const DirectItem& item) {
    const std::size_t first = std::size_t(&item - items_.data());
    if (first < paintedEnd_) return;
    if (!spansFound_) findSpans();
    cairo_surface_flush(surface_);
    const std::size_t end = groupEnd_[first];
    int rowBegin = height(), rowEnd = 0;
    for (std::size_t i = first; i < end; ++i) {
        rowBegin = std::min(rowBegin, items_[i].region.rowBegin);
        rowEnd = std::max(rowEnd, items_[i].region.rowEnd);
    }
    for (int y = rowBegin; y < rowEnd; ++y)
        for (std::size_t i = first; i < end; ++i) {
            const std::span<const raster::Span> spans(spans_[i].data() + spanRow_[i][std::size_t(y)],
                                                      spans_[i].data() + spanRow_[i][std::size_t(y) + 1]);
            std::visit([&](const auto& p) { paintRow(spans, i + 1, p, y); }, items_[i].painter);
        }
    paintedEnd_ = end;
    cairo_surface_mark_dirty(surface_);
}

void DirectFrame::paintBackground(std::uint32_t rgb) {
    if (!spansFound_) findSpans();
    cairo_surface_flush(surface_);
    const raster::Region screen = raster::regionOf(
        {{{0, 0}, {double(width()), 0}, {double(width()), double(height())}, {0, double(height())}}}, height());
    const raster::SolidPainter solid{0xFF000000u | rgb};
    // Mostly one page covers the whole screen: such rows are passed at once.
    auto wholeRowCovered = [&](int y) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (coverRow_[i].empty()) continue;
            for (auto k = coverRow_[i][std::size_t(y)]; k < coverRow_[i][std::size_t(y) + 1]; ++k)
                if (covers_[i][k].begin <= 0 && covers_[i][k].end >= width()) return true;
        }
        return false;
    };
    for (int y = screen.rowBegin; y < screen.rowEnd; ++y)
        if (!wholeRowCovered(y)) paintRow(rows_.of(screen, y), 0, solid, y);
    cairo_surface_mark_dirty(surface_);
}

}  // namespace rt::render
