#pragma once
// Off-screen pictures come and go with pages, each as large as the screen. A new one
// costs the first touch of every page of its memory (milliseconds at 1080x1920) at the
// moment the picture is wanted; the memory pictures gave up lately is kept a while and
// handed to the next picture that fits in it (small ones are not kept: they cost little).
#include <cstddef>

#include "runtime/render/cairo/CairoSurface.h"

namespace rt::render {

// Four screens at 1080x1920.
inline constexpr std::size_t kSpareSurfaceBytes = std::size_t(4) * 1080 * 1920 * 4;

// An ARGB32 surface whose pixels are left as they were: whoever takes it clears what it
// draws. Its memory goes back to the spares when it is destroyed.
SurfaceHandle spareSurface(int width, int height);

// The bytes kept for later pictures now.
std::size_t spareSurfaceBytes();

// Whether memory of a size just made new is made once more ahead, on a thread of its
// own (on unless turned off: a test counting spares turns it off). Returns what it was.
bool makeSparesAhead(bool on);

// Two blocks for pictures the size of a screen made ahead on a thread of its own, for a
// screen about to be drawn frame after frame (its first frames need them at once).
void prepareSparesForScreen(int width, int height);

}  // namespace rt::render
