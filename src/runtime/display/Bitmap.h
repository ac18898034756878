#pragma once
// Shows a BitmapData at the origin, pixel for pixel at scale 1.
#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = false);

    const BitmapDataPtr& bitmapData() const { return data_; }
    void setBitmapData(BitmapDataPtr d);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s);
    // Picture pixels per unit of own space (1: pixel for pixel). A picture made at
    // twice the size to stay sharp under a scaled parent has 2: bounds, hit tests
    // and drawing divide its size by this.
    double pixelScale() const { return pixelScale_; }
    void setPixelScale(double s);  // ignored unless positive
    // A picture made for the screen's own pixels (text) is laid on whole pixels where
    // it falls on them one to one: moved by a fraction of a pixel, it would only blur.
    bool snapsToPixels() const { return snapsToPixels_; }
    void setSnapsToPixels(bool s);

    Rect ownBounds() const override;
    bool ownHitTest(Point local) const override;  // inside the picture's rectangle

    // Version of the shown pixels, for render caches.
    std::uint64_t pixelsVersion() const { return data_ ? data_->version() : 0; }

private:
    BitmapDataPtr data_;
    bool smoothing_;
    double pixelScale_ = 1;
    bool snapsToPixels_ = false;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace rt
