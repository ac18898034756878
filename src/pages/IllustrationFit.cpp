#include "pages/IllustrationFit.h"

namespace pages {

Placement illustrationFit(double w0, double h0, double refW, double refH, double pageWidth, double pageHeight,
                          double s) {
    Placement p;
    p.width = pageWidth * w0 / refW * (2 - s) * (1 + (1 - s) * 0.2);
    p.height = pageHeight * h0 / refH;
    p.x = -(1 - s) * 0.5 * p.width;
    return p;
}

Placement wideIllustrationFit(double w0, double h0, double pageWidth, double pageHeight, double s) {
    Placement p;
    p.width = 1.25 * pageWidth * w0 / kAnimationWidth * (2 - s);
    p.height = 1.25 * pageHeight * h0 / kAnimationHeight * (2 - s);
    p.x = -(p.width - pageWidth * w0 / kAnimationWidth) / (3.25 * (2 - s));
    return p;
}

}  // namespace pages
