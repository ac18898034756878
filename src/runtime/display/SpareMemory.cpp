#include "runtime/display/SpareMemory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace rt {

namespace {

struct Spares {
    std::mutex lock;  // a picture may be let go of on another thread
    std::vector<SpareBlock> blocks;  // oldest first
    std::size_t bytes = 0;
};
// Never destroyed: pictures held by other statics give their memory back at exit.
Spares& spares() {
    static Spares* s = new Spares;
    return *s;
}

constexpr std::size_t kBlockStep = 64 * 1024;

// A little room to spare: pictures of one page and the next differ by a few rows.
std::size_t blockBytes(std::size_t needed) { return (needed + needed / 32 + kBlockStep - 1) / kBlockStep * kBlockStep; }

// Unmapping a screen of memory takes a millisecond or more (several on a busy machine):
// not on the thread drawing the frame.
void letGo(std::vector<SpareBlock> blocks) {
    try {
        std::thread([gone = std::move(blocks)]() mutable { gone.clear(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: let go of them here, moved into the lambda or not.
    }
}

std::atomic<bool> aheadOn{true};

// Blocks of `bytes`, every page touched, within the budget.
void makeBlocks(std::size_t bytes, int count) {
    Spares& s = spares();
    auto room = [&] {
        const std::lock_guard<std::mutex> hold(s.lock);
        return s.bytes + bytes <= kSpareMemoryBytes;
    };
    for (int i = 0; i < count && room(); ++i) {
        SpareBlock block;
        block.pixels.reset(new std::uint32_t[bytes / 4]);
        std::memset(block.pixels.get(), 0, bytes);
        block.bytes = bytes;
        const std::lock_guard<std::mutex> hold(s.lock);
        if (s.bytes + bytes > kSpareMemoryBytes) break;  // filled meanwhile
        s.blocks.push_back(std::move(block));
        s.bytes += bytes;
    }
}

// What is to be made ahead, served in turn by one thread at a time. At start-up many
// sizes are asked for at once: an ask left out would leave the first frames' pictures
// to touch new memory while they are drawn.
struct Asks {
    std::mutex lock;
    std::vector<std::pair<std::size_t, int>> waiting;  // bytes and count, oldest first
    bool serving = false;
};
Asks& asks() {
    static Asks* a = new Asks;  // a detached thread may still serve at exit
    return *a;
}

void serveAsks() {
    Asks& a = asks();
    for (;;) {
        std::pair<std::size_t, int> ask;
        {
            const std::lock_guard<std::mutex> hold(a.lock);
            if (a.waiting.empty()) {
                a.serving = false;
                return;
            }
            ask = a.waiting.front();
            a.waiting.erase(a.waiting.begin());
        }
        try {
            makeBlocks(ask.first, ask.second);
        } catch (const std::bad_alloc&) {
        }
    }
}

// Blocks of `bytes` made on a thread of its own, for pictures to come.
void makeAhead(std::size_t bytes, int count) {
    if (!aheadOn) return;
    Asks& a = asks();
    {
        const std::lock_guard<std::mutex> hold(a.lock);
        // One ask a size: a waiting one takes the larger count.
        const auto same = std::find_if(a.waiting.begin(), a.waiting.end(), [&](const auto& w) { return w.first == bytes; });
        if (same != a.waiting.end()) same->second = std::max(same->second, count);
        else a.waiting.emplace_back(bytes, count);
        if (a.serving) return;
        a.serving = true;
    }
    // Memory made ahead is a help, never a need: no thread or no memory to be had leaves
    // the pictures to make their own, and the next ask may try again.
    try {
        std::thread(serveAsks).detach();
    } catch (const std::system_error&) {
        const std::lock_guard<std::mutex> hold(a.lock);
        a.waiting.clear();
        a.serving = false;
    }
}

}  // namespace

SpareBlock takeSpareBlock(std::size_t needed) {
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
    SpareBlock block;
    if (const auto best = fitting(); best != s.blocks.end()) {
        block = std::move(*best);
        s.bytes -= block.bytes;
        s.blocks.erase(best);
        // The next page will want one of this size too.
        const bool another = fitting() != s.blocks.end();
        hold.unlock();
        if (!another && block.bytes >= kSmallestSpare) makeAhead(block.bytes, 1);
    } else {
        hold.unlock();
        const std::size_t bytes = blockBytes(needed);
        block.pixels.reset(new std::uint32_t[bytes / 4]);
        block.bytes = bytes;
        if (bytes >= kSmallestSpare) makeAhead(bytes, 1);
    }
    return block;
}

void giveBackSpareBlock(SpareBlock block) {
    if (block.bytes < kSmallestSpare) return;  // cheap to make again
    Spares& s = spares();
    std::vector<SpareBlock> over;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        const std::size_t bytes = block.bytes;
        s.blocks.push_back(std::move(block));
        s.bytes += bytes;
        while (s.bytes > kSpareMemoryBytes) {
            s.bytes -= s.blocks.front().bytes;
            over.push_back(std::move(s.blocks.front()));
            s.blocks.erase(s.blocks.begin());
        }
    }
    if (!over.empty()) letGo(std::move(over));
}

void makeSpareBlocksAhead(std::size_t needed, int count) { makeAhead(blockBytes(needed), count); }

std::size_t spareMemoryBytes() {
    Spares& s = spares();
    const std::lock_guard<std::mutex> hold(s.lock);
    return s.bytes;
}

bool makeSpareMemoryAhead(bool on) { return aheadOn.exchange(on); }

}  // namespace rt
