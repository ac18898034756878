#pragma once
// The mask of a scratch-off picture: opaque where the front picture still shows,
// transparent along every stroke the finger made. Each segment is erased on its own,
// so a move costs the segment's bounding box, not the whole picture nor the strokes
// made before it.
#include "runtime/display/BitmapData.h"
#include "runtime/display/Bitmap.h"

namespace pages {

class ScratchMask {
public:
    static constexpr std::uint32_t WHOLE = 0xFFFFFFFF;

    // width x height pixels, whole; strokes `lineSize` wide with round ends.
    ScratchMask(int width, int height, double lineSize);

    rt::BitmapDataPtr erasableData;  // the mask's pixels
    rt::BitmapPtr erasableBitmap;    // shows them; the front picture's mask
    double lineSize;

    // The pen's position, in the mask's pixels; nothing is erased.
    void moveTo(double x, double y);
    // Erases a stroke from the pen to (x, y) and leaves the pen there; returns the
    // pixels it touched (clipped to the mask; empty when none).
    rt::IntRect lineTo(double x, double y);
    // The front picture is whole again.
    void reset();
    // The share of the mask already scratched away, 0 to 1 (reads every pixel).
    double scratchedFraction() const;

private:
    double penX_ = 0, penY_ = 0;
};

}  // namespace pages
