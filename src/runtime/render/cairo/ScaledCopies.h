#pragma once
// Pictures a screen draws scaled, turned or at a fraction of a pixel, kept as Cairo
// draws them there, so that frame after frame they are copied instead of filtered
// again. A copy is made per picture, pixels version and placement within a pixel
// (scale, turn and the fraction of the offset). All copies together hold at most
// kScaledCopiesBudget bytes (eight screens at 1080x1920); a picture that does not fit
// is drawn by Cairo as before. A copy no frame drew lately is kept while its picture
// lives with the same pixels, within kIdleScaledCopiesBudget: pages share backgrounds
// and a frame at the same placement, and a page arriving would otherwise filter them
// anew. Beyond it, the idle copies drawn again least often after a pause go first.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Geometry.h"

namespace rt::render {

inline constexpr std::size_t kScaledCopiesBudget = std::size_t(8) * 1080 * 1920 * 4;
// Room for the book's four backgrounds, its frame and a page's own picture.
inline constexpr std::size_t kIdleScaledCopiesBudget = std::size_t(6) * 1080 * 1920 * 4;

struct ScaledCopy {
    const std::uint32_t* pixels = nullptr;  // premultiplied
    int stridePixels = 0, width = 0, height = 0;
    int x = 0, y = 0;  // the target pixel of the copy's first pixel
    IntRect opaque;    // wholly opaque pixels, in target pixels; empty when none
    // The pixels, alive while the next frame compares with them, and which copy
    // they are (a copy made again has a new generation).
    std::shared_ptr<const void> keep;
    std::uint64_t generation = 0;
    cairo_surface_t* surface = nullptr;  // a Cairo view of the same pixels
};

// `picture` drawn through `m` (picture pixels to target pixels) with or without
// smoothing, as a copy to place at whole pixels; none when it would not fit (too
// large, too far, or beyond the budget). With `shows` (target pixels), only that part
// of it may be wanted: when it is under half the picture (a screen-sized picture shown
// in a band), the copy holds that part only, a pixel more each side.
std::optional<ScaledCopy> scaledCopy(const BitmapDataPtr& picture, bool smoothing, const Matrix& m,
                                     const IntRect* shows = nullptr);

// The same copy made ahead of time a few rows a call (a screen-sized copy costs
// milliseconds to make at once): of a copy not yet whole, at most `rows` more rows are
// drawn (whole bands; `rows` is lessened by what was drawn, for the calls that follow
// in the same step). None is given until it is whole: `pending` tells that case from
// a copy that cannot be made.
std::optional<ScaledCopy> scaledCopyAhead(const BitmapDataPtr& picture, bool smoothing, const Matrix& m,
                                          const IntRect* shows, int& rows, bool& pending);
// The rows of copies one step of drawing ahead makes (about a millisecond's work).
inline constexpr int kCopyRowsAhead = 512;

// A frame is drawn: copies whose picture is gone or changed, and that neither it nor
// the frame before used, are dropped; the other idle ones are kept within their budget.
void scaledCopiesFrameDone();

// The bytes the copies hold now.
std::size_t scaledCopiesBytes();

}  // namespace rt::render
