/*
 * Turns linear tween progress into eased progress. The ends are pinned first, then the shape of
 * the ease decides how its one "in" curve is used: as it is, mirrored, or as two half-size copies.
 */
#include "runtime/tween/Ease.h"

#include <cmath>

#include "runtime/display/Geometry.h"

namespace rt {
namespace {

// Every ease is built from its "in" curve: out mirrors it, in-out joins the two halves.
double easeIn(Ease e, double t) {
    switch (e) {
        case Ease::QuadIn: case Ease::QuadOut: case Ease::QuadInOut: return t * t;
        case Ease::CubicIn: case Ease::CubicOut: case Ease::CubicInOut: return t * t * t;
        case Ease::SineIn: case Ease::SineOut: case Ease::SineInOut: return 1 - std::cos(t * kPi / 2);
        case Ease::ExpoIn: case Ease::ExpoOut: case Ease::ExpoInOut:
            // The power alone gives 2^-10, about 0.001, at zero, so zero is set apart.
            return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
        case Ease::Linear: break;
    }
    return t;
}

enum class Shape { In, Out, InOut };

// An ease not listed here counts as In, which is also right for Linear.
Shape shapeOf(Ease e) {
    switch (e) {
        case Ease::QuadOut: case Ease::CubicOut: case Ease::SineOut: case Ease::ExpoOut: return Shape::Out;
        case Ease::QuadInOut: case Ease::CubicInOut: case Ease::SineInOut: case Ease::ExpoInOut: return Shape::InOut;
        default: return Shape::In;
    }
}

}  // namespace

double applyEase(Ease e, double t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (shapeOf(e)) {
        case Shape::In: return easeIn(e, t);
        case Shape::Out: return 1 - easeIn(e, 1 - t);
        case Shape::InOut:
            // QuadInOut at 0.25 gives 0.5² / 2 = 0.125, and at 0.75 gives 1 - 0.5² / 2 = 0.875.
            return t < 0.5 ? easeIn(e, 2 * t) / 2 : 1 - easeIn(e, 2 - 2 * t) / 2;
    }
    return t;
}

}  // namespace rt
