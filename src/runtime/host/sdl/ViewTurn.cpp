#include "runtime/host/sdl/ViewTurn.h"

#include <cmath>

namespace rt {

int viewQuarterTurns(const AccelerationReading& r) {
    constexpr double kFirm = 0.5;  // g along an axis before the view follows it
    if (std::abs(r.x) > std::abs(r.y) && std::abs(r.x) > kFirm) return r.x > 0 ? 3 : 1;
    if (r.y < -kFirm && std::abs(r.y) >= std::abs(r.x)) return 2;
    return 0;
}

void turnedViewSize(int w, int h, int quarterTurns, int& viewW, int& viewH) {
    const bool sideways = quarterTurns % 2 != 0;
    viewW = sideways ? h : w;
    viewH = sideways ? w : h;
}

Point viewToScreen(Point view, int screenW, int screenH, int quarterTurns) {
    int viewW = 0, viewH = 0;
    turnedViewSize(screenW, screenH, quarterTurns, viewW, viewH);
    const double dx = view.x - viewW / 2.0;
    const double dy = view.y - viewH / 2.0;
    // Undo a clockwise turn: turn the offset back anticlockwise, exactly, by quarters.
    double sx = dx, sy = dy;
    switch (((quarterTurns % 4) + 4) % 4) {
        case 1: sx = dy; sy = -dx; break;
        case 2: sx = -dx; sy = -dy; break;
        case 3: sx = -dy; sy = dx; break;
        default: break;
    }
    return {sx + screenW / 2.0, sy + screenH / 2.0};
}

}  // namespace rt
