#pragma once
// What the window shows when the book cannot open: a plain screen that names the
// file and what is wrong with it, instead of a crash.
#include <string>

#include "runtime/display/Sprite.h"

namespace app {

// Built in a face of the system's (the book's own fonts may be what is missing).
rt::SpritePtr makeErrorScreen(double width, double height, const std::string& message);

}  // namespace app
