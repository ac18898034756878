#pragma once
// Rows of a region made of polygons (the intersection of all of them, each by the
// even-odd rule), with antialiased left and right edges. A row is in or out by
// its centre line; along the row, an edge pixel is covered by the share of it that
// lies inside the edge, taken as a straight line across the row.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt::render::raster {

struct Edge {
    double x;     // where the edge crosses the row's centre line
    double ramp;  // how far it runs sideways across one row (1 for an upright edge)
};
struct Span {
    Edge left, right;
};

// Pixels of a span within [0, width): [begin, solidBegin) and [solidEnd, end) are
// partly covered, [solidBegin, solidEnd) wholly (it may be empty).
struct SpanPixels {
    int begin, solidBegin, solidEnd, end;
};
// Inline: they run for every span of every row, and at every edge pixel.
inline SpanPixels pixelsOf(const Span& s, int width) {
    // Coverage of pixel x by the left edge is (x + 0.5 - L.x) / L.ramp + 0.5, clamped;
    // these are the pixels where that reaches 0 or 1 (and the same for the right edge).
    const double lh = s.left.ramp / 2 + 0.5, rh = s.right.ramp / 2 + 0.5;
    auto clampTo = [width](double v) { return int(std::clamp(v, 0.0, double(width))); };
    SpanPixels p;
    p.begin = clampTo(std::floor(s.left.x - lh) + 1);
    p.solidBegin = std::max(clampTo(std::ceil(s.left.x + lh - 1)), p.begin);
    p.end = clampTo(std::ceil(s.right.x + rh - 1));
    p.solidEnd = std::min(clampTo(std::floor(s.right.x - rh) + 1), p.end);
    return p;
}
inline int coverage256(const Span& s, int x) {  // 0..256
    const double c = x + 0.5;
    const double l = std::clamp((c - s.left.x) / s.left.ramp + 0.5, 0.0, 1.0);
    const double r = std::clamp((s.right.x - c) / s.right.ramp + 0.5, 0.0, 1.0);
    // Both edges in one pixel: the part between them.
    return int(std::max(0.0, l + r - 1) * 256 + 0.5);
}

// A polygon side that is not level, ready to be crossed by row centre lines.
struct Side {
    double top, bottom;  // it crosses centre lines yc with top <= yc < bottom
    double x, y, slope;  // from its first point (x, y), dx/dy
    double ramp;
};
struct Region {
    std::vector<std::vector<Side>> polygons;  // device pixels; all of them cut the region
    int rowBegin = 0, rowEnd = 0;             // rows that may hold any of it
};
// The rows are bounded by every polygon's extent and the target's height. Nothing
// is cut sideways: whoever paints keeps to the target's width.
Region regionOf(const std::vector<std::vector<Point>>& polygons, int height);

// The region's spans on row y, sorted left to right and apart.
class RowSpans {
public:
    const std::vector<Span>& of(const Region& r, int y);

private:
    bool oneSpanEach(const Region& r, double yc);
    void polygonSpans(const std::vector<Side>& sides, double yc, std::vector<Span>& out);
    std::vector<Span> result_, one_, merged_;
    std::vector<Edge> crossings_;
};

// Pixel runs [begin, end) of a row, sorted and apart.
struct Run {
    int begin, end;
};
void sortAndMerge(std::vector<Run>& runs);
// Joins r into runs sorted and not overlapping, merged with those it meets; they stay so.
void addRun(std::vector<Run>& runs, Run r);

// Paints every pixel of the region the runs leave free: painter.fill(row, y, x0, x1)
// where wholly covered, painter.blend(row, y, x, coverage 1..255) at the edges.
// `px` is pixelsOf(s, width), found once when the span was.
template <class Painter>
void paintRow(Painter& painter, std::uint32_t* row, int y, const Span& s, const SpanPixels& px, std::span<const Run> skip) {
    const double invLeft = 1 / s.left.ramp, invRight = 1 / s.right.ramp;
    auto partial = [&](int a, int b) {
        for (int x = a; x < b; ++x) {
            // coverage256, with the ramps' division taken once a span
            const double c0 = x + 0.5;
            const double l = std::clamp((c0 - s.left.x) * invLeft + 0.5, 0.0, 1.0);
            const double r = std::clamp((s.right.x - c0) * invRight + 0.5, 0.0, 1.0);
            const int c = int(std::max(0.0, l + r - 1) * 256 + 0.5);
            if (c >= 256) {
                painter.fill(row, y, x, x + 1);
            } else if (c > 0) {
                painter.blend(row, y, x, unsigned(c));
            }
        }
    };
    auto paint = [&](int a, int b) {
        const int s0 = std::max(a, px.solidBegin), s1 = std::min(b, px.solidEnd);
        if (s0 >= s1) return partial(a, b);
        partial(a, s0);
        painter.fill(row, y, s0, s1);
        partial(s1, b);
    };
    int x = px.begin;
    for (const Run& r : skip) {
        if (r.end <= x) continue;
        if (r.begin >= px.end) break;
        if (r.begin > x) paint(x, r.begin);
        x = std::max(x, r.end);
    }
    if (x < px.end) paint(x, px.end);
}
template <class Painter>
void paintRow(Painter& painter, std::uint32_t* row, int y, const Span& s, int width, std::span<const Run> skip) {
    paintRow(painter, row, y, s, pixelsOf(s, width), skip);
}

}  // namespace rt::render::raster
