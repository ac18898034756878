#pragma once
// The screen a host keeps between frames and draws the stage into. Drawn only when
// the stage changed since the last drawing; held by a shared pointer so the renderer
// knows it again and repaints only what changed.
#include <cstdint>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"

namespace rt {

class HeldScreen {
public:
    HeldScreen(int width, int height);

    // Brings the screen up to date with the stage. Returns false, touching nothing,
    // when no pixel can have changed since the last call.
    bool draw(const Stage& stage);

    // The rows the last drawing changed (none when it changed no pixel).
    render::ChangedRows changedRows() const { return changed_; }
    const BitmapData& pixels() const { return *screen_; }
    std::uint64_t drawings() const { return drawings_; }

private:
    BitmapDataPtr screen_;
    std::uint64_t drawnVersion_ = 0;
    std::uint64_t drawings_ = 0;
    render::ChangedRows changed_;
};

}  // namespace rt
