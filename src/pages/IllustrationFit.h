#pragma once
// How a page illustration is sized to the page. Snapshots are drawn for a 512 x 909
// page and animations for a 1239 x 2200 stage (the same proportions); on a screen wider
// than the book's proportions the squeezed book area would narrow them, so they are
// widened by the inverse of the squeeze and shifted left to stay centred.
namespace rt {
class DisplayObject;
}

namespace pages {

struct Placement {
    double x = 0, y = 0, width = 0, height = 0;
};

constexpr double kSnapshotWidth = 512, kSnapshotHeight = 909;
constexpr double kAnimationWidth = 1239, kAnimationHeight = 2200;

// w0 x h0: the natural size of what arrived; refW x refH: what it was drawn for;
// s: the page's appContainerScaleX.
Placement illustrationFit(double w0, double h0, double refW, double refH, double pageWidth, double pageHeight,
                          double s);

// The natural size of an arrived picture or clip; 0 x 0 for anything else.
void naturalSize(const rt::DisplayObject& object, double& w, double& h);
// Scales and moves what arrived (natural size w0 x h0) to its placement.
void placeIllustration(rt::DisplayObject& object, const Placement& placement, double w0, double h0);

// The larger fit of an animation that overflows the page on purpose (no snapshot).
Placement wideIllustrationFit(double w0, double h0, double pageWidth, double pageHeight, double s);

}  // namespace pages
