#pragma once
// What a screen frame drawn wholly by the span routines must paint again, given
// the frame before it on the same screen: per row, the pixels where some item
// paints differently (its picture, placement or clip changed). Elsewhere the
// screen already holds this frame.
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/render/cairo/DirectFrame.h"

namespace rt::render {

// Whether two items paint the same pixels wherever their regions agree.
bool sameContent(const DirectItem& a, const DirectItem& b);

// The pixels [begin, end) of a row where two span lists may paint differently
// (begin == end when nowhere), given with their pixels; `alike` says whether their
// contents are the same.
raster::Run rowDifference(std::span<const raster::Span> before, std::span<const raster::SpanPixels> beforePixels,
                          std::span<const raster::Span> now, std::span<const raster::SpanPixels> nowPixels, bool alike);

// Something a frame draws, in drawing order: an item or a Cairo part, known by its object.
struct DrawnThing {
    const DisplayObject* object = nullptr;
    bool part = false;
    std::size_t index = 0;  // the item's or the part's
};
// The items and parts of a frame as one list in drawing order.
std::vector<DrawnThing> drawingOrder(const std::vector<DirectItem>& items, const std::vector<CairoPart>& parts);

// For each thing of `now`, the index in `before` of the same thing, or -1 when it is
// new: as many as can be kept in the same order. What came or went between them then
// repaints only where it draws, and what is kept is drawn in the order it was.
std::vector<int> matchDrawing(const std::vector<DrawnThing>& before, const std::vector<DrawnThing>& now);

// Per row of the frame, the pixels [begin, end) where `items` paint differently
// from `before`, the items of the frame before: item i is before[match[i]] (-1 when
// new; items of `before` matched by none are gone). An item marked `sameCut` has the
// spans it had before: alike, it paints nothing differently. Item `leaveOut` (and
// the one it was) is left to the caller.
void damagedRows(const std::vector<DirectItem>& before, const std::vector<const ItemSpans*>& beforeSpans,
                 const std::vector<DirectItem>& items, const std::vector<ItemSpans>& spans,
                 const std::vector<int>& match, const std::vector<bool>& sameCut, std::vector<raster::Run>& rows,
                 std::size_t leaveOut = std::size_t(-1));

}  // namespace rt::render
