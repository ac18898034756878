#pragma once
// What a cached picture was drawn from, object by object in drawing order, and the
// rows and columns of the picture each one's drawing can reach: when the content
// changes in a few objects only, the part they reached before and reach now is all
// that can differ, and only the bands over it are drawn again.
#include <cstdint>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt::render {

// Rows [rowBegin, rowEnd) by columns [colBegin, colEnd) of a picture.
struct PictureArea {
    int rowBegin = 0, rowEnd = 0, colBegin = 0, colEnd = 0;
    bool empty() const { return rowBegin >= rowEnd || colBegin >= colEnd; }
    // Grows to hold `a` as well.
    void add(const PictureArea& a);
};

struct DrawnNode {
    const DisplayObject* object = nullptr;
    std::uint64_t own = 0;  // its own drawing, placement, opacity, cuts and masks
    int children = 0;       // walked into (none for what is not shown)
    int rowBegin = 0, rowEnd = 0, colBegin = 0, colEnd = 0;
};

// The pixels a drawing within `r` may touch: two more each side for antialiased edges,
// unbounded where `r` is not finite.
PictureArea areaAround(const Rect& r);

// The record of `o`'s content drawn through `m` (picture pixels).
std::vector<DrawnNode> recordDrawn(const DisplayObject& o, const Matrix& m);

// The rows [begin, end) where two records of the same objects may draw differently;
// false when the objects are not the same ones in the same order, or when no object
// tells what changed (everything may differ).
bool changedRows(const std::vector<DrawnNode>& before, const std::vector<DrawnNode>& now, int& begin, int& end);
// The same, with the columns.
bool changedArea(const std::vector<DrawnNode>& before, const std::vector<DrawnNode>& now, PictureArea& area);

}  // namespace rt::render
