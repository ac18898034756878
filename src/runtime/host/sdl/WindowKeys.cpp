/*
 * Keeps one static table of the window's keys and builds the help text from it, so a row added to
 * the table also appears in the help. The table only pairs a key with an action; carrying the
 * action out is left to whoever reads the span.
 */
#include "runtime/host/sdl/WindowKeys.h"

#include <array>

namespace rt {
namespace {

constexpr std::array kKeys = {
    WindowKey{"F1", false, "list these keys", WindowAction::Help},
    WindowKey{"F2", false, "lay the device on its left side (right side up) / stand it up", WindowAction::LayOnLeftSide},
    WindowKey{"F3", false, "lay the device on its right side (left side up) / stand it up", WindowAction::LayOnRightSide},
    WindowKey{"F4", false, "turn the device upside down / stand it up", WindowAction::TurnUpsideDown},
    WindowKey{"F5", false, "lay the device flat on its back / stand it up", WindowAction::LayFlat},
    WindowKey{"F6", false, "send the app to the background / bring it back", WindowAction::ToggleActive},
    WindowKey{"Q", true, "quit (as does closing the window)", WindowAction::Quit},
};

}  // namespace

// The span points at static data, so it stays valid for the whole run.
std::span<const WindowKey> windowKeys() { return kKeys; }

std::string windowKeysHelp() {
    std::string out;
    for (const auto& k : kKeys) {
        std::string name = k.ctrl ? std::string("Ctrl+") + k.key : k.key;
        // Pads to a column of eight: "F1" gets six spaces, "Ctrl+Q" two. A longer name would be
        // cut.
        name.resize(8, ' ');
        out += "  " + name + k.help + "\n";
    }
    out += "  mouse   the finger: press, drag and release on the screen\n";
    // Handled by the book itself, whenever no text field is being typed in.
    out += "  Right   turn the page forward\n";
    out += "  Left    turn the page back\n";
    return out;
}

}  // namespace rt
