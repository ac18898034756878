#include "runtime/render/cairo/CairoSurface.h"

namespace rt::render {

namespace {

SurfaceHandle viewOf(const BitmapData& bmd, cairo_format_t format) {
    // Cairo only reads a source surface; targets are passed non-const by the caller.
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bmd.data()));
    return SurfaceHandle(cairo_image_surface_create_for_data(pixels, format, bmd.width(), bmd.height(), bmd.stride()));
}

}  // namespace

SurfaceHandle surfaceFor(const BitmapData& bmd) {
    return viewOf(bmd, bmd.transparent() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24);
}

SurfaceHandle argbSurfaceFor(const BitmapData& bmd) { return viewOf(bmd, CAIRO_FORMAT_ARGB32); }

}  // namespace rt::render
