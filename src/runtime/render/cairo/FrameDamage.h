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

// Per row of the frame, the pixels [begin, end) where `items` paint differently
// from `before`, the items of the frame before in the same order. An item marked
// `sameCut` has the spans it had before: alike, it paints nothing differently.
void damagedRows(const std::vector<DirectItem>& before, const std::vector<const ItemSpans*>& beforeSpans,
                 const std::vector<DirectItem>& items, const std::vector<ItemSpans>& spans,
                 const std::vector<bool>& sameCut, std::vector<raster::Run>& rows);

}  // namespace rt::render
