/*
 * Works out which pixels of a frame must be painted again, by comparing its items with those of
 * the frame before. Each frame's items and Cairo parts are merged into one list in drawing order,
 * and two such lists are paired so that what is paired keeps its order. The per-row comparison
 * then takes the paired items and widens one run per row wherever content, edges or a cached
 * picture's redrawn part differ. The pairing gives places in the merged lists while the row
 * comparison wants item indices, so a caller has to translate through DrawnThing::index.
 */
#include "runtime/render/cairo/FrameDamage.h"

#include <algorithm>

#include "runtime/render/cairo/BitmapCache.h"

namespace rt::render {

namespace {

bool sameRect(const IntRect& a, const IntRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Pixels are compared by address only. A picture redrawn in the same memory passes here, and it is
// the source version, compared in sameContent, that tells it apart.
bool samePainter(const raster::CopyPainter& a, const raster::CopyPainter& b) {
    return a.pixels == b.pixels && a.stridePixels == b.stridePixels && a.dx == b.dx && a.dy == b.dy &&
           sameRect(a.opaque, b.opaque);
}
bool samePainter(const raster::SamplePainter& a, const raster::SamplePainter& b) {
    return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.stridePixels == b.stridePixels &&
           a.toPicture == b.toPicture && a.bilinear == b.bilinear && a.over == b.over && a.alpha == b.alpha;
}
bool samePainter(const raster::VeilPainter& a, const raster::VeilPainter& b) { return a.color == b.color; }
bool samePainter(const raster::GradientPainter& a, const raster::GradientPainter& b) {
    return a.tx == b.tx && a.ty == b.ty && a.t0 == b.t0 && a.darken == b.darken && a.colors == b.colors;
}

bool sameEdge(const raster::Edge& a, const raster::Edge& b) { return a.x == b.x && a.ramp == b.ramp; }

// A single run that covers all runs added, the gaps between them included: [2, 5) and [10, 12)
// give [2, 12). Empty runs are passed over, so they cannot pull the hull towards their position.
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

namespace {

// The same cached picture, placed alike, drawn again since in a part of it only: that
// part, in target pixels.
bool redrawnInPart(const DirectItem& before, const DirectItem& now, PictureArea& area) {
    // The cover must be unchanged too: if it moved, pixels outside the redrawn part could differ
    // as well.
    if (!now.picture || before.source != now.source || now.painter.index() != before.painter.index() ||
        before.cover.has_value() != now.cover.has_value() || (now.cover && !sameRect(*now.cover, *before.cover)))
        return false;
    // Only a copied picture qualifies: it lies at a whole-pixel offset, so an area of the picture
    // becomes an area of the target by adding that offset.
    const auto* was = std::get_if<raster::CopyPainter>(&before.painter);
    const auto* is = std::get_if<raster::CopyPainter>(&now.painter);
    if (!was || !is || !samePainter(*was, *is) || !now.picture->changedSince(before.sourceVersion, area)) return false;
    // From picture to target pixels: rows [10, 14) of a picture placed at dy 100 become rows [110,
    // 114).
    area.rowBegin += is->dy;
    area.rowEnd += is->dy;
    area.colBegin += is->dx;
    area.colEnd += is->dx;
    return true;
}

}  // namespace

bool sameContent(const DirectItem& a, const DirectItem& b) {
    if (a.source != b.source || a.sourceVersion != b.sourceVersion) return false;
    if (a.cover.has_value() != b.cover.has_value() || (a.cover && !sameRect(*a.cover, *b.cover))) return false;
    // Checked before the visit, because std::get throws when the other painter holds a different
    // type.
    if (a.painter.index() != b.painter.index()) return false;
    return std::visit(
        [&](const auto& p) { return samePainter(p, std::get<std::decay_t<decltype(p)>>(b.painter)); }, a.painter);
}

// Spans are paired by index, so lists of different lengths cannot be compared edge by edge. They
// are then treated like differing content: everything either one paints counts.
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
        // From the outermost start of either edge to where both are solid. A left edge that went
        // from begin 10, solid at 12, to begin 14, solid at 16, gives [10, 16); beyond that both
        // rows paint the same solid pixels.
        if (leftMoved) hull.add(std::min(a.begin, b.begin), std::max(a.solidBegin, b.solidBegin));
        if (rightMoved) hull.add(std::min(a.solidEnd, b.solidEnd), std::max(a.end, b.end));
    }
    return {hull.begin, hull.end};
}

// Parts must come in ascending itemsBefore, since the item index only moves forward. With three
// items and one part whose itemsBefore is 2, the order is item 0, item 1, the part, item 2.
std::vector<DrawnThing> drawingOrder(const std::vector<DirectItem>& items, const std::vector<CairoPart>& parts) {
    std::vector<DrawnThing> order;
    order.reserve(items.size() + parts.size());
    std::size_t i = 0;
    for (const CairoPart& p : parts) {
        for (; i < p.itemsBefore && i < items.size(); ++i) order.push_back({items[i].object, false, i});
        order.push_back({p.object, true, std::size_t(&p - parts.data())});
    }
    for (; i < items.size(); ++i) order.push_back({items[i].object, false, i});
    return order;
}

std::vector<int> matchDrawing(const std::vector<DrawnThing>& before, const std::vector<DrawnThing>& now) {
    auto same = [](const DrawnThing& a, const DrawnThing& b) { return a.object == b.object && a.part == b.part; };
    const std::size_t n = before.size(), m = now.size();
    std::vector<int> match(m, -1);
    // Mostly nothing came or went.
    if (std::equal(before.begin(), before.end(), now.begin(), now.end(), same)) {
        // Same things in the same order: each matches its own index, and the table of n times m
        // entries below is not built.
        for (std::size_t i = 0; i < m; ++i) match[i] = int(i);
        return match;
    }
    // The longest common run, from the ends: kept[a][b] for before[a..], now[b..].
    std::vector<std::uint32_t> kept((n + 1) * (m + 1), 0);
    // The extra row and column stay zero and stand for an exhausted list, so a + 1 and b + 1 need
    // no bounds check.
    auto at = [&](std::size_t a, std::size_t b) -> std::uint32_t& { return kept[a * (m + 1) + b]; };
    for (std::size_t a = n; a-- > 0;)
        for (std::size_t b = m; b-- > 0;)
            at(a, b) = same(before[a], now[b]) ? at(a + 1, b + 1) + 1 : std::max(at(a + 1, b), at(a, b + 1));
    // Walks forward through the table, skipping whichever side loses nothing. Before A B C and now
    // A C give {0, 2}. Before A B and now B A give {1, -1}: only one of two swapped things can be
    // kept, so A counts both as gone and as new.
    for (std::size_t a = 0, b = 0; a < n && b < m;) {
        if (same(before[a], now[b]) && at(a, b) == at(a + 1, b + 1) + 1) {
            match[b++] = int(a++);
        } else if (at(a + 1, b) >= at(a, b + 1)) {
            ++a;
        } else {
            ++b;
        }
    }
    return match;
}

void damagedRows(const std::vector<DirectItem>& before, const std::vector<const ItemSpans*>& beforeSpans,
                 const std::vector<DirectItem>& items, const std::vector<ItemSpans>& spans,
                 const std::vector<int>& match, const std::vector<bool>& sameCut, std::vector<raster::Run>& rows,
                 std::size_t leaveOut) {
    // The caller sizes `rows` to the frame's height; what the runs held before is discarded.
    for (raster::Run& r : rows) r = {0, 0};
    auto add = [](raster::Run& r, raster::Run d) {
        if (d.begin >= d.end) return;
        r = r.begin >= r.end ? d : raster::Run{std::min(r.begin, d.begin), std::max(r.end, d.end)};
    };
    const int height = int(rows.size());
    // What came or went repaints wherever it paints.
    auto whole = [&](const DirectItem& item, const ItemSpans& s) {
        // A region may reach beyond the frame, so its rows are clipped to it. Compared as unlike
        // with an empty row, an item yields everything it paints there.
        for (int y = std::max(0, item.region.rowBegin); y < std::min(height, item.region.rowEnd); ++y)
            add(rows[std::size_t(y)], rowDifference({}, {}, s.row(y), s.rowPixels(y), false));
    };
    std::vector<bool> kept(before.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == leaveOut) {
            // The item it was still counts as kept; otherwise the last loop would take it for gone
            // and repaint all of it.
            if (match[i] >= 0) kept[std::size_t(match[i])] = true;
            continue;
        }
        if (match[i] < 0) {
            whole(items[i], spans[i]);
            continue;
        }
        const std::size_t j = std::size_t(match[i]);
        kept[j] = true;
        const bool alike = sameContent(before[j], items[i]);
        if (alike && sameCut[i]) continue;
        // A cached picture drawn again in part is alike outside the part that changed.
        PictureArea changed;
        const bool inPart = !alike && redrawnInPart(before[j], items[i], changed);
        // Only the rows either cut reaches can differ.
        const int from = std::max(0, std::min(before[j].region.rowBegin, items[i].region.rowBegin));
        const int to = std::min(height, std::max(before[j].region.rowEnd, items[i].region.rowEnd));
        for (int y = from; y < to; ++y) {
            const bool rowAlike = alike || inPart;
            // Unlike content counts all that either cut paints, while like content counts only the
            // edges that moved. With the cut unchanged and only a part redrawn, this step adds
            // nothing and the columns below decide.
            if (!rowAlike || !sameCut[i])
                add(rows[std::size_t(y)], rowDifference(beforeSpans[j]->row(y), beforeSpans[j]->rowPixels(y),
                                                        spans[i].row(y), spans[i].rowPixels(y), rowAlike));
            if (!inPart || y < changed.rowBegin || y >= changed.rowEnd) continue;
            // The columns that changed, where either cut shows the picture.
            const raster::Run shown = rowDifference(beforeSpans[j]->row(y), beforeSpans[j]->rowPixels(y), spans[i].row(y),
                                                    spans[i].rowPixels(y), false);
            // If the row shows [20, 80) and columns [50, 200) changed, [50, 80) is added. Where
            // the two do not meet, the run comes out with its begin at or past its end, and add
            // ignores it.
            add(rows[std::size_t(y)], {std::max(shown.begin, changed.colBegin), std::min(shown.end, changed.colEnd)});
        }
    }
    // Items of the earlier frame that nothing matched are gone: what they covered must be painted
    // again to show what lies there now.
    for (std::size_t j = 0; j < before.size(); ++j)
        if (!kept[j]) whole(before[j], *beforeSpans[j]);
}

}  // namespace rt::render
