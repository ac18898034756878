/*
 * Lends Cairo image surfaces memory from the spare blocks. A block taken for a surface travels
 * with it as user data, so destroying the surface is what returns the memory, and callers free
 * nothing themselves.
 */
#include "runtime/render/cairo/SpareSurfaces.h"

#include <memory>

#include "runtime/display/SpareMemory.h"

namespace rt::render {

namespace {

// Cairo calls this once the surface's last reference goes, so a pattern still holding the surface
// keeps its block too.
void giveBack(void* data) {
    std::unique_ptr<SpareBlock> block(static_cast<SpareBlock*>(data));
    giveBackSpareBlock(std::move(*block));
}

// Only its address matters: Cairo tells user data apart by it.
const cairo_user_data_key_t kBlockKey{};

}  // namespace

SurfaceHandle spareSurface(int width, int height) {
    // Negative sizes would turn huge as std::size_t; Cairo answers them with a surface in error.
    if (width <= 0 || height <= 0) return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    auto block = std::make_unique<SpareBlock>(takeSpareBlock(std::size_t(stride) * std::size_t(height)));
    SurfaceHandle surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(block->pixels.get()),
                                                              CAIRO_FORMAT_ARGB32, width, height, stride));
    // On failure `block` still owns the pixels and, declared first, outlives `surface`.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface.get(), &kBlockKey, block.get(), giveBack) != CAIRO_STATUS_SUCCESS)
        return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    block.release();  // the surface gives it back
    return surface;
}

bool makeSparesAhead(bool on) { return makeSpareMemoryAhead(on); }

void prepareSparesForScreen(int width, int height) {
    // A screen's pages and their resting copies are about its size, a pixel more each side.
    const std::size_t needed =
        std::size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width + 2)) * std::size_t(height + 2);
    // For 1080x1920: 1082 * 4 = 4328 bytes a row, times 1922 rows, 8318416 bytes a block.
    makeSpareBlocksAhead(needed, 3);
}

std::size_t spareSurfaceBytes() { return spareMemoryBytes(); }

}  // namespace rt::render
