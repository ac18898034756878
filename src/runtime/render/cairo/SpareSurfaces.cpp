#include "runtime/render/cairo/SpareSurfaces.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace rt::render {

namespace {

struct Block {
    std::unique_ptr<std::uint32_t[]> pixels;
    std::size_t bytes = 0;
};

struct Spares {
    std::mutex lock;  // a surface may be let go of on another thread
    std::vector<Block> blocks;  // oldest first
    std::size_t bytes = 0;
};
// Never destroyed: pictures held by other statics give their memory back at exit.
Spares& spares() {
    static Spares* s = new Spares;
    return *s;
}

void giveBack(void* data) {
    std::unique_ptr<Block> block(static_cast<Block*>(data));
    Spares& s = spares();
    const std::lock_guard<std::mutex> hold(s.lock);
    s.bytes += block->bytes;
    s.blocks.push_back(std::move(*block));
    while (s.bytes > kSpareSurfaceBytes) {
        s.bytes -= s.blocks.front().bytes;
        s.blocks.erase(s.blocks.begin());
    }
}

const cairo_user_data_key_t kBlockKey{};

}  // namespace

SurfaceHandle spareSurface(int width, int height) {
    if (width <= 0 || height <= 0) return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::size_t needed = std::size_t(stride) * std::size_t(height);
    Spares& s = spares();
    std::unique_lock<std::mutex> hold(s.lock);
    // The smallest that fits and wastes no more than half again what is needed.
    auto best = s.blocks.end();
    for (auto it = s.blocks.begin(); it != s.blocks.end(); ++it)
        if (it->bytes >= needed && it->bytes <= needed + needed / 2 && (best == s.blocks.end() || it->bytes < best->bytes))
            best = it;
    auto block = std::make_unique<Block>();
    if (best != s.blocks.end()) {
        *block = std::move(*best);
        s.bytes -= block->bytes;
        s.blocks.erase(best);
    } else {
        hold.unlock();
        block->pixels.reset(new std::uint32_t[needed / 4]);
        block->bytes = needed;
    }
    SurfaceHandle surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(block->pixels.get()),
                                                              CAIRO_FORMAT_ARGB32, width, height, stride));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface.get(), &kBlockKey, block.get(), giveBack) != CAIRO_STATUS_SUCCESS)
        return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    block.release();  // the surface gives it back
    return surface;
}

std::size_t spareSurfaceBytes() {
    Spares& s = spares();
    const std::lock_guard<std::mutex> hold(s.lock);
    return s.bytes;
}

}  // namespace rt::render
