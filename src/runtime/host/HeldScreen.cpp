/*
 * Redraws the held bitmap only when the stage's draw version differs from the one last drawn, and
 * keeps which rows that drawing changed.
 */
#include "runtime/host/HeldScreen.h"

namespace rt {

HeldScreen::HeldScreen(int width, int height)
    : screen_(std::make_shared<BitmapData>(width, height, false, 0xFF000000)) {
    render::prepareForScreen(width, height);
}

bool HeldScreen::draw(const Stage& stage) {
    // drawnVersion_ starts at 0, so the count is tested too: a stage still at version 0 gets its
    // first drawing.
    if (drawings_ > 0 && stage.drawVersion() == drawnVersion_) {
        changed_ = {};
        return false;
    }
    changed_ = render::renderStage(stage, *screen_);
    drawnVersion_ = stage.drawVersion();
    ++drawings_;
    return true;
}

}  // namespace rt
