#pragma once
// Off-screen pictures drawn into memory pictures gave up lately (see SpareMemory.h).
#include <cstddef>

#include "runtime/render/cairo/CairoSurface.h"

namespace rt::render {

// An ARGB32 surface whose pixels are left as they were: whoever takes it clears what it
// draws. Its memory goes back to the spares when it is destroyed.
SurfaceHandle spareSurface(int width, int height);

// The bytes kept for later pictures now (surfaces' and pictures' alike).
std::size_t spareSurfaceBytes();

// Whether memory of a size just made new is made once more ahead, on a thread of its
// own (on unless turned off: a test counting spares turns it off). Returns what it was.
bool makeSparesAhead(bool on);

// Three blocks for pictures the size of a screen made ahead on a thread of its own, for
// a screen about to be drawn frame after frame (its first frame copies a background, a
// frame and a page's picture at about that size).
void prepareSparesForScreen(int width, int height);

}  // namespace rt::render
