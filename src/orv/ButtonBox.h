#pragma once
// The layout the credits box and the share box share: a full-screen dimmer on the
// screen's top layer holding a square panel (side W, the screen's short side) of
// buttons stacked in one block at its centre, the panel turned to face the reader in
// whatever orientation the device was last seen. Showing locks the orientation watcher
// and fades the dimmer in over 2 s; hiding fades it out over 0.5 s and unlocks the
// watcher when the fade ends. A tap on the dimmer that no button took closes the box.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orv/SocialButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/host/Json.h"
#include "runtime/tween/Lifetime.h"

namespace orv {

class Device;

class ButtonBox {
public:
    static constexpr double SHOW_SECONDS = 2;
    static constexpr double HIDE_SECONDS = 0.5;
    static constexpr double DIMMER_ALPHA = 0.75;
    static constexpr double BUTTON_WIDTH = 0.8;  // of W

    // One button a caption, slot by slot; an empty caption leaves its slot as a gap.
    ButtonBox(double width, double height, rt::Stage* stage, Device* device, std::vector<std::string> labels);
    // Takes the dimmer off the screen; a fade still running ends without unlocking.
    ~ButtonBox();
    ButtonBox(const ButtonBox&) = delete;
    ButtonBox& operator=(const ButtonBox&) = delete;

    double width, height;
    rt::Stage* stage;
    Device* device;
    rt::SpritePtr dimmer;        // W x H, black at 75 %, holds the panel
    rt::SpritePtr subcontainer;  // the square panel
    std::vector<SocialButtonPtr> buttons;
    std::vector<std::string> labels;

    void show(bool _show);
    void close() { show(false); }
    bool shown() const { return shown_; }
    // The button's tap runs `action` and goes no further (the dimmer does not see it).
    void onTap(std::size_t slot, std::function<void()> action);
    void placePanel();

    // For the robot: visible, alpha, the panel's placement and the buttons shown.
    rt::Json describe() const;

private:
    bool shown_ = false;
    rt::ListenerId dimmerTap_ = 0;
    rt::Lifetime lifetime_;
};

}  // namespace orv
