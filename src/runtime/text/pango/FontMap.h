#pragma once
// The Pango font map that holds only the registered book fonts (inside the backend).
#include <pango/pango.h>

namespace rt::pango {

// Made on first use; lives until the process ends.
PangoFontMap* bookFontMap();
// A new context on the book font map, set up for drawing that scales cleanly:
// grey anti-aliasing, unhinted metrics, unrounded glyph positions.
PangoContext* newBookContext();

}  // namespace rt::pango
