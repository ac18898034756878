#include "runtime/render/raster/Spans.h"

#include <algorithm>
#include <cmath>

namespace rt::render::raster {

Region regionOf(const std::vector<std::vector<Point>>& polygons, int height) {
    Region r;
    double top = 0, bottom = height;
    for (const auto& poly : polygons) {
        double lo = INFINITY, hi = -INFINITY;
        auto& sides = r.polygons.emplace_back();
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const Point p = poly[i], q = poly[(i + 1) % n];
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
            if (p.y == q.y) continue;
            const double slope = (q.x - p.x) / (q.y - p.y);
            sides.push_back({std::min(p.y, q.y), std::max(p.y, q.y), p.x, p.y, slope, std::max(1.0, std::abs(slope))});
        }
        top = std::max(top, lo);
        bottom = std::min(bottom, hi);
    }
    if (!(bottom > top)) return r;
    r.rowBegin = std::clamp(int(std::floor(top)), 0, height);
    r.rowEnd = std::clamp(int(std::ceil(bottom)), 0, height);
    return r;
}

void RowSpans::polygonSpans(const std::vector<Side>& sides, double yc, std::vector<Span>& out) {
    crossings_.clear();
    for (const Side& s : sides) {
        if (yc < s.top || yc >= s.bottom) continue;
        const Edge e{s.x + (yc - s.y) * s.slope, s.ramp};
        // A handful of crossings: sorted as they come.
        crossings_.push_back(e);
        for (size_t i = crossings_.size() - 1; i > 0 && crossings_[i - 1].x > e.x; --i) std::swap(crossings_[i - 1], crossings_[i]);
    }
    out.clear();
    for (size_t i = 0; i + 1 < crossings_.size(); i += 2)
        if (crossings_[i].x < crossings_[i + 1].x) out.push_back({crossings_[i], crossings_[i + 1]});
}

// Mostly every polygon crosses the row twice (a convex one always does): the
// region's part of the row is then the one span between the innermost crossings,
// found without sorting or merging. False when some polygon crosses it more often.
bool RowSpans::oneSpanEach(const Region& r, double yc) {
    Edge lo{-INFINITY, 1}, hi{INFINITY, 1};
    for (const auto& sides : r.polygons) {
        Edge c[2];
        int n = 0;
        for (const Side& s : sides) {
            if (yc < s.top || yc >= s.bottom) continue;
            if (n == 2) return false;
            c[n++] = {s.x + (yc - s.y) * s.slope, s.ramp};
        }
        if (n == 1) return false;
        if (n == 0) return true;  // this polygon misses the row: so does the region
        if (c[1].x < c[0].x) std::swap(c[0], c[1]);
        if (!(c[0].x < c[1].x)) return true;
        // On a tie the later polygon's edge counts, as in the merge below.
        if (c[0].x >= lo.x) lo = c[0];
        if (c[1].x <= hi.x) hi = c[1];
    }
    if (lo.x < hi.x) result_.push_back({lo, hi});
    return true;
}

const std::vector<Span>& RowSpans::of(const Region& r, int y) {
    result_.clear();
    if (y < r.rowBegin || y >= r.rowEnd || r.polygons.empty()) return result_;
    const double yc = y + 0.5;
    if (oneSpanEach(r, yc)) return result_;
    result_.clear();
    polygonSpans(r.polygons[0], yc, result_);
    for (size_t k = 1; k < r.polygons.size() && !result_.empty(); ++k) {
        polygonSpans(r.polygons[k], yc, one_);
        merged_.clear();
        size_t i = 0, j = 0;
        while (i < result_.size() && j < one_.size()) {
            const Span &a = result_[i], &b = one_[j];
            const Edge lo = a.left.x > b.left.x ? a.left : b.left;
            const Edge hi = a.right.x < b.right.x ? a.right : b.right;
            if (lo.x < hi.x) merged_.push_back({lo, hi});
            if (a.right.x < b.right.x) {
                ++i;
            } else {
                ++j;
            }
        }
        result_.swap(merged_);
    }
    return result_;
}

void sortAndMerge(std::vector<Run>& runs) {
    if (runs.size() < 2) return;
    // A handful of runs a row: sorted in place as they come.
    for (size_t i = 1; i < runs.size(); ++i)
        for (size_t k = i; k > 0 && runs[k - 1].begin > runs[k].begin; --k) std::swap(runs[k - 1], runs[k]);
    size_t out = 0;
    for (size_t i = 1; i < runs.size(); ++i) {
        if (runs[i].begin <= runs[out].end) {
            runs[out].end = std::max(runs[out].end, runs[i].end);
        } else {
            runs[++out] = runs[i];
        }
    }
    runs.resize(out + 1);
}

void addRun(std::vector<Run>& runs, Run r) {
    std::size_t k = 0;
    while (k < runs.size() && runs[k].end < r.begin) ++k;
    std::size_t m = k;  // runs [k, m) meet r
    while (m < runs.size() && runs[m].begin <= r.end) ++m;
    if (k < m) {
        runs[k] = {std::min(runs[k].begin, r.begin), std::max(runs[m - 1].end, r.end)};
        // A handful of runs: moved down one by one.
        std::size_t to = k + 1;
        for (std::size_t i = m; i < runs.size(); ++i) runs[to++] = runs[i];
        runs.resize(to);
        return;
    }
    runs.push_back(r);
    for (std::size_t i = runs.size() - 1; i > k; --i) runs[i] = runs[i - 1];
    runs[k] = r;
}

}  // namespace rt::render::raster
