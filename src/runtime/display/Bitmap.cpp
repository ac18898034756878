/*
 * Holds a picture and its display settings, reports changes through markChanged, and derives
 * bounds and hit tests from the picture's size and pixel scale.
 */
#include "runtime/display/Bitmap.h"

namespace rt {

Bitmap::Bitmap(BitmapDataPtr data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(BitmapDataPtr d) {
    data_ = std::move(d);
    markChanged();
}

void Bitmap::setSmoothing(bool s) {
    if (s == smoothing_) return;
    smoothing_ = s;
    markChanged();
}

void Bitmap::setPixelScale(double s) {
    // Written as a negated comparison so NaN is refused along with zero and negatives; ownBounds
    // divides by this value.
    if (!(s > 0) || s == pixelScale_) return;
    pixelScale_ = s;
    markChanged();
}

void Bitmap::setSnapsToPixels(bool s) {
    if (s == snapsToPixels_) return;
    snapsToPixels_ = s;
    markChanged();
}

Rect Bitmap::ownBounds() const {
    if (!data_) return {};
    return {0, 0, data_->width() / pixelScale_, data_->height() / pixelScale_};
}

bool Bitmap::ownHitTest(Point local) const { return ownBounds().contains(local); }

}  // namespace rt
