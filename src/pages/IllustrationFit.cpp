#include "pages/IllustrationFit.h"

#include <algorithm>

#include "runtime/clip/MovieClip.h"
#include "runtime/display/Bitmap.h"

namespace pages {

namespace {

// How much taller than 16:9 the page is (1 on 16:9 and wider pages, where the pictures'
// own proportions are near enough). A taller page keeps the picture's proportions: it is
// widened as much as it is heightened and centred, its sides cut off, instead of being
// stretched upwards.
double tallness(double pageWidth, double pageHeight) {
    return pageWidth > 0 ? std::max(1.0, pageHeight / pageWidth / (16.0 / 9.0)) : 1.0;
}

void widenForTallPage(Placement& p, double pageWidth, double pageHeight) {
    const double t = tallness(pageWidth, pageHeight);
    if (t == 1) return;
    p.x -= (t - 1) * 0.5 * p.width;
    p.width *= t;
}

}  // namespace

Placement illustrationFit(double w0, double h0, double refW, double refH, double pageWidth, double pageHeight,
                          double s) {
    Placement p;
    p.width = pageWidth * w0 / refW * (2 - s) * (1 + (1 - s) * 0.2);
    p.height = pageHeight * h0 / refH;
    p.x = -(1 - s) * 0.5 * p.width;
    widenForTallPage(p, pageWidth, pageHeight);
    return p;
}

Placement wideIllustrationFit(double w0, double h0, double pageWidth, double pageHeight, double s) {
    Placement p;
    p.width = 1.25 * pageWidth * w0 / kAnimationWidth * (2 - s);
    p.height = 1.25 * pageHeight * h0 / kAnimationHeight * (2 - s);
    p.x = -(p.width - pageWidth * w0 / kAnimationWidth) / (3.25 * (2 - s));
    widenForTallPage(p, pageWidth, pageHeight);
    return p;
}

void naturalSize(const rt::DisplayObject& object, double& w, double& h) {
    if (const auto* clip = dynamic_cast<const rt::MovieClip*>(&object)) {
        w = clip->naturalWidth();
        h = clip->naturalHeight();
    } else if (const auto* bitmap = dynamic_cast<const rt::Bitmap*>(&object); bitmap && bitmap->bitmapData()) {
        w = bitmap->bitmapData()->width();
        h = bitmap->bitmapData()->height();
    } else {
        w = h = 0;
    }
}

void placeIllustration(rt::DisplayObject& object, const Placement& p, double w0, double h0) {
    if (w0 > 0) object.setScaleX(p.width / w0);
    if (h0 > 0) object.setScaleY(p.height / h0);
    object.setPosition(p.x, p.y);
}

}  // namespace pages
