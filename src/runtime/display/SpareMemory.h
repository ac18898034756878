#pragma once
// Large pictures come and go with pages, many as large as the screen. New memory costs
// the first touch of every page of it (milliseconds at 1080x1920) at the moment the
// picture is wanted; the memory pictures gave up lately is kept a while and handed to
// the next picture that fits in it (small blocks are not kept: they cost little).
// Any thread.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace rt {

// Six screens at 1080x1920: a page's text pictures and the off-screen pictures drawn
// from them.
inline constexpr std::size_t kSpareMemoryBytes = std::size_t(6) * 1080 * 1920 * 4;
// Blocks smaller than this are neither kept nor made ahead.
inline constexpr std::size_t kSmallestSpare = 1024 * 1024;

struct SpareBlock {
    std::unique_ptr<std::uint32_t[]> pixels;
    std::size_t bytes = 0;
};

// At least `needed` bytes, left as another user left them: whoever takes a block
// writes it before reading. After a large size had to be made new, another block of it
// is made ahead on a thread of its own (a page's next page comes with pictures of the
// same sizes).
SpareBlock takeSpareBlock(std::size_t needed);
// Kept for later (within kSpareMemoryBytes, the oldest let go first) if large.
void giveBackSpareBlock(SpareBlock block);

// `count` blocks of about `needed` bytes made on a thread of their own, every page
// touched, within the budget; one such thread at a time.
void makeSpareBlocksAhead(std::size_t needed, int count);

// The bytes kept for later now.
std::size_t spareMemoryBytes();

// Whether memory is made ahead (on unless turned off: a test counting spares turns it
// off). Returns what it was.
bool makeSpareMemoryAhead(bool on);

}  // namespace rt
