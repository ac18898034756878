#include "runtime/render/cairo/CairoSurface.h"

namespace rt::render {

SurfaceHandle surfaceFor(const BitmapData& bmd) {
    // Cairo only reads a source surface; targets are passed non-const by the caller.
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bmd.data()));
    return SurfaceHandle(cairo_image_surface_create_for_data(
        pixels, bmd.transparent() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, bmd.width(), bmd.height(),
        bmd.stride()));
}

}  // namespace rt::render
