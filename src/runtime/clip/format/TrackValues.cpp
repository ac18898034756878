/*
 * Finds the two keyframes around a frame by binary search, which needs the track's keys sorted by
 * ascending frame, and blends their numeric values with the ease of the earlier one.
 */
#include "runtime/clip/format/TrackValues.h"

#include <algorithm>

#include "runtime/tween/Ease.h"

namespace rt {
namespace {

double eased(KeyEase e, double t) {
    switch (e) {
        case KeyEase::Linear: return t;
        // Zero progress keeps the earlier keyframe's values until the next keyframe's own frame is
        // reached.
        case KeyEase::Hold: return 0;
        case KeyEase::In: return applyEase(Ease::QuadIn, t);
        case KeyEase::Out: return applyEase(Ease::QuadOut, t);
        case KeyEase::InOut: return applyEase(Ease::QuadInOut, t);
    }
    return t;
}

double blend(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

KeyValues trackValuesAt(const Track& track, int frame) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    // The last keyframe at or before `frame`.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const Keyframe& k) { return f < k.frame; });
    if (next == keys.begin()) return keys.front().values;
    const Keyframe& from = *(next - 1);
    if (next == keys.end() || from.frame == frame) return from.values;
    const Keyframe& to = *next;
    // Keyframes at 10 and 20 give frame 15 a progress of 0.5 before easing. The search puts `to`
    // strictly after `from`, so the divisor is not zero.
    double t = eased(from.ease, double(frame - from.frame) / double(to.frame - from.frame));
    const KeyValues &a = from.values, &b = to.values;
    KeyValues v;
    v.x = blend(a.x, b.x, t);
    v.y = blend(a.y, b.y, t);
    v.scaleX = blend(a.scaleX, b.scaleX, t);
    v.scaleY = blend(a.scaleY, b.scaleY, t);
    v.rotation = blend(a.rotation, b.rotation, t);
    v.alpha = blend(a.alpha, b.alpha, t);
    v.visible = a.visible;
    return v;
}

}  // namespace rt
