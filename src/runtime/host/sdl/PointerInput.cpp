/*
 * Reduces several pointers to one touch on the stage: the first down takes ownership, and moves
 * and lifts count only from that owner until it lifts or the touch is cancelled.
 */
#include "runtime/host/sdl/PointerInput.h"

namespace rt {

void PointerInput::down(const Pointer& p, Point at) {
    if (down_) return;
    down_ = true;
    owner_ = p;
    stage_.touchDown(at.x, at.y);
}

void PointerInput::move(const Pointer& p, Point at) {
    if (down_ && p == owner_) stage_.touchMove(at.x, at.y);
}

void PointerInput::up(const Pointer& p, Point at) {
    if (!down_ || !(p == owner_)) return;
    down_ = false;
    stage_.touchUp(at.x, at.y);
}

void PointerInput::cancel() {
    if (!down_) return;
    // Cleared here, so the owner's own lift, if it still arrives, finds no touch and is ignored.
    down_ = false;
    const Point at = stage_.lastTouch();
    stage_.touchUp(at.x, at.y);
}

}  // namespace rt
