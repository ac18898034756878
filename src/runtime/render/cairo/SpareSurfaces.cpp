#include "runtime/render/cairo/SpareSurfaces.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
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

constexpr std::size_t kBlockStep = 64 * 1024;
constexpr std::size_t kSmallestSpare = 1024 * 1024;

// Unmapping a screen of memory takes a millisecond or more (several on a busy machine):
// not on the thread drawing the frame.
void letGo(std::vector<Block> blocks) {
    try {
        std::thread([gone = std::move(blocks)]() mutable { gone.clear(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: let go of them here, moved into the lambda or not.
    }
}

void giveBack(void* data) {
    std::unique_ptr<Block> block(static_cast<Block*>(data));
    if (block->bytes < kSmallestSpare) return;  // cheap to make again
    Spares& s = spares();
    std::vector<Block> over;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        s.bytes += block->bytes;
        s.blocks.push_back(std::move(*block));
        while (s.bytes > kSpareSurfaceBytes) {
            s.bytes -= s.blocks.front().bytes;
            over.push_back(std::move(s.blocks.front()));
            s.blocks.erase(s.blocks.begin());
        }
    }
    if (!over.empty()) letGo(std::move(over));
}

const cairo_user_data_key_t kBlockKey{};

std::atomic<bool> aheadOn{true};

// Blocks of `bytes` made on a thread of its own, every page touched, for pictures to come.
// One thread at a time, within the budget.
void makeAhead(std::size_t bytes, int count) {
    static std::atomic<bool> making{false};
    if (!aheadOn || making.exchange(true)) return;
    std::thread([bytes, count] {
        Spares& s = spares();
        auto room = [&] {
            const std::lock_guard<std::mutex> hold(s.lock);
            return s.bytes + bytes <= kSpareSurfaceBytes;
        };
        for (int i = 0; i < count && room(); ++i) {
            Block block;
            block.pixels.reset(new std::uint32_t[bytes / 4]);
            std::memset(block.pixels.get(), 0, bytes);
            block.bytes = bytes;
            const std::lock_guard<std::mutex> hold(s.lock);
            if (s.bytes + bytes > kSpareSurfaceBytes) break;  // filled meanwhile
            s.bytes += bytes;
            s.blocks.push_back(std::move(block));
        }
        making = false;
    }).detach();
}

// A little room to spare: pictures of one page and the next differ by a few rows.
std::size_t blockBytes(std::size_t needed) { return (needed + needed / 32 + kBlockStep - 1) / kBlockStep * kBlockStep; }

}  // namespace

SurfaceHandle spareSurface(int width, int height) {
    if (width <= 0 || height <= 0) return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::size_t needed = std::size_t(stride) * std::size_t(height);
    Spares& s = spares();
    std::unique_lock<std::mutex> hold(s.lock);
    // The smallest that fits and wastes no more than half again what is needed.
    auto fitting = [&] {
        auto best = s.blocks.end();
        for (auto it = s.blocks.begin(); it != s.blocks.end(); ++it)
            if (it->bytes >= needed && it->bytes <= needed + needed / 2 && (best == s.blocks.end() || it->bytes < best->bytes))
                best = it;
        return best;
    };
    auto block = std::make_unique<Block>();
    if (const auto best = fitting(); best != s.blocks.end()) {
        *block = std::move(*best);
        s.bytes -= block->bytes;
        s.blocks.erase(best);
        // The next page will want one of this size too.
        const bool another = fitting() != s.blocks.end();
        hold.unlock();
        if (!another && block->bytes >= kSmallestSpare) makeAhead(block->bytes, 1);
    } else {
        hold.unlock();
        const std::size_t bytes = blockBytes(needed);
        block->pixels.reset(new std::uint32_t[bytes / 4]);
        block->bytes = bytes;
        // After memory of a large size had to be made, the next picture of that size (a
        // page's next page comes with pictures of the same sizes) finds one made ahead.
        if (bytes >= kSmallestSpare) makeAhead(bytes, 1);
    }
    SurfaceHandle surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(block->pixels.get()),
                                                              CAIRO_FORMAT_ARGB32, width, height, stride));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface.get(), &kBlockKey, block.get(), giveBack) != CAIRO_STATUS_SUCCESS)
        return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    block.release();  // the surface gives it back
    return surface;
}

bool makeSparesAhead(bool on) { return aheadOn.exchange(on); }

void prepareSparesForScreen(int width, int height) {
    // A screen's pages and their resting copies are about its size, a pixel more each side.
    const std::size_t needed =
        std::size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width + 2)) * std::size_t(height + 2);
    makeAhead(blockBytes(needed), 2);
}

std::size_t spareSurfaceBytes() {
    Spares& s = spares();
    const std::lock_guard<std::mutex> hold(s.lock);
    return s.bytes;
}

}  // namespace rt::render
