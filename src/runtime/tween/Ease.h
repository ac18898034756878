#pragma once

namespace rt {

enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    SineIn, SineOut, SineInOut,
    ExpoIn, ExpoOut, ExpoInOut,
};

// Progress t in [0, 1] mapped through the ease; f(0) = 0 and f(1) = 1 exactly.
double applyEase(Ease e, double t);

}  // namespace rt
