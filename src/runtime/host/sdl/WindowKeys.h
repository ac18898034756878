#pragma once
// The window's keys, in one table: what --help and F1 list is what the window does.
// Function keys only, so that typing into a text field never turns the device.
#include <span>
#include <string>

namespace rt {

enum class WindowAction {
    Help,
    Quit,
    LayOnLeftSide,   // device turned with its right side up ("rotatedLeft"), and back upright
    LayOnRightSide,  // "rotatedRight", and back
    TurnUpsideDown,  // "upsideDown", and back
    LayFlat,         // "flat" (on its back), and back
    ToggleActive,    // the app goes to the background, and comes back
};

struct WindowKey {
    const char* key;  // SDL key name ("F1"); with ctrl, held together with Control
    bool ctrl;
    const char* help;
    WindowAction action;
};

std::span<const WindowKey> windowKeys();
// One line a key, for --help and F1.
std::string windowKeysHelp();

}  // namespace rt
