#include "runtime/render/cairo/FrameDamage.h"

#include <algorithm>

namespace rt::render {

namespace {

bool sameRect(const IntRect& a, const IntRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool samePainter(const raster::CopyPainter& a, const raster::CopyPainter& b) {
    return a.pixels == b.pixels && a.stridePixels == b.stridePixels && a.dx == b.dx && a.dy == b.dy &&
           sameRect(a.opaque, b.opaque);
}
bool samePainter(const raster::SamplePainter& a, const raster::SamplePainter& b) {
    return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.stridePixels == b.stridePixels &&
           a.toPicture == b.toPicture && a.bilinear == b.bilinear;
}
bool samePainter(const raster::GradientPainter& a, const raster::GradientPainter& b) {
    return a.tx == b.tx && a.ty == b.ty && a.t0 == b.t0 && a.darken == b.darken && a.colors == b.colors;
}

bool sameEdge(const raster::Edge& a, const raster::Edge& b) { return a.x == b.x && a.ramp == b.ramp; }

struct Hull {
    int begin = 0, end = 0;
    void add(int b, int e) {
        if (b >= e) return;
        if (begin >= end) {
            begin = b;
            end = e;
            return;
        }
        begin = std::min(begin, b);
        end = std::max(end, e);
    }
};

}  // namespace

bool sameContent(const DirectItem& a, const DirectItem& b) {
    if (a.source != b.source || a.sourceVersion != b.sourceVersion) return false;
    if (a.cover.has_value() != b.cover.has_value() || (a.cover && !sameRect(*a.cover, *b.cover))) return false;
    if (a.painter.index() != b.painter.index()) return false;
    return std::visit(
        [&](const auto& p) { return samePainter(p, std::get<std::decay_t<decltype(p)>>(b.painter)); }, a.painter);
}

raster::Run rowDifference(std::span<const raster::Span> before, std::span<const raster::SpanPixels> beforePixels,
                          std::span<const raster::Span> now, std::span<const raster::SpanPixels> nowPixels, bool alike) {
    Hull hull;
    if (!alike || before.size() != now.size()) {
        for (auto pixels : {beforePixels, nowPixels})
            for (const raster::SpanPixels& p : pixels) hull.add(p.begin, p.end);
        return {hull.begin, hull.end};
    }
    // The same picture cut differently: only pixels an edge that moved touches, in
    // the place it left or the one it took, are painted differently.
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool leftMoved = !sameEdge(before[i].left, now[i].left), rightMoved = !sameEdge(before[i].right, now[i].right);
        if (!leftMoved && !rightMoved) continue;  // most rows: worked out no further
        const raster::SpanPixels &a = beforePixels[i], &b = nowPixels[i];
        if (leftMoved) hull.add(std::min(a.begin, b.begin), std::max(a.solidBegin, b.solidBegin));
        if (rightMoved) hull.add(std::min(a.solidEnd, b.solidEnd), std::max(a.end, b.end));
    }
    return {hull.begin, hull.end};
}

void damagedRows(const std::vector<DirectItem>& before, const std::vector<const ItemSpans*>& beforeSpans,
                 const std::vector<DirectItem>& items, const std::vector<ItemSpans>& spans,
                 const std::vector<bool>& sameCut, std::vector<raster::Run>& rows) {
    for (raster::Run& r : rows) r = {0, 0};
    auto add = [](raster::Run& r, raster::Run d) {
        if (d.begin >= d.end) return;
        r = r.begin >= r.end ? d : raster::Run{std::min(r.begin, d.begin), std::max(r.end, d.end)};
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool alike = sameContent(before[i], items[i]);
        if (alike && sameCut[i]) continue;
        // Only the rows either cut reaches can differ.
        const int from = std::max(0, std::min(before[i].region.rowBegin, items[i].region.rowBegin));
        const int to = std::min(int(rows.size()), std::max(before[i].region.rowEnd, items[i].region.rowEnd));
        for (int y = from; y < to; ++y)
            add(rows[std::size_t(y)], rowDifference(beforeSpans[i]->row(y), beforeSpans[i]->rowPixels(y), spans[i].row(y),
                                                    spans[i].rowPixels(y), alike));
    }
}

}  // namespace rt::render
