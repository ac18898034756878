#pragma once
// Cairo views of BitmapData pixels (no copy) and small RAII holders.
#include <cairo.h>

#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Geometry.h"

namespace rt::render {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextHandle = std::unique_ptr<cairo_t, ContextDeleter>;
using PatternHandle = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// An opaque picture is RGB24 to Cairo: drawing it needs no blending, and pixman
// turns a whole-pixel placement of it into a plain copy.
SurfaceHandle surfaceFor(const BitmapData& bmd);
// ARGB32 whatever the picture: for an opaque one only when its alpha bytes are all set.
SurfaceHandle argbSurfaceFor(const BitmapData& bmd);

inline cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

}  // namespace rt::render
