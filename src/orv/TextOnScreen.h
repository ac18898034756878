#pragma once
// Where a page's words lie on the screen: every shown text box with the rectangle its
// lines take, and the part of the screen the page frame leaves clear. The robot's
// state and the checks that text stays inside the screen and off the frame read them.
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"

namespace orv {

struct TextOnScreen {
    std::string text;  // the whole text shown, paragraphs parted by '\r'
    rt::Rect box;      // the box's width, and the height from its top to its last line's foot
    rt::Rect whole;    // the whole box, which clips what it draws
    rt::Rect lines;    // from the left of the leftmost line to the right of the rightmost
};

// Every shown text field under `root` that has text, in drawing order.
std::vector<TextOnScreen> textsOnScreen(const rt::DisplayObject* root);

// Where the frame under `root` leaves the screen clear of its rules and corner
// ornaments; nothing when no frame is shown there.
std::optional<rt::Rect> frameClearAreaOnScreen(const rt::DisplayObject* root);

}  // namespace orv
