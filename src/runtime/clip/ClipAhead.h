#pragma once
// A clip's library decoded before it is loaded, on a thread of the clip module's own
// rather than the async queue's, so that no frame waits for it. A load of the same
// path and bytes while the handle lives takes the library from it (waiting on its
// worker if the decoding is under way, or decoding there if it has not begun) and the
// handle keeps nothing after that. Dropping the handle gives up a decoding not taken.
// Main thread, but for take().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip/ClipLibrary.h"

namespace rt {

class ClipAhead;
using ClipAheadPtr = std::shared_ptr<ClipAhead>;

class ClipAhead {
public:
    static ClipAheadPtr decode(std::string path, std::vector<std::uint8_t> bytes);

    // The handle decoding this path and these bytes for nobody yet, now claimed by the
    // caller's load; null when there is none.
    static ClipAheadPtr claim(const std::string& path, const std::vector<std::uint8_t>& bytes);

    // Any thread, once claimed: the library, or the decoding's error thrown.
    std::shared_ptr<const ClipLibrary> take();

    ClipAhead(std::string path, std::vector<std::uint8_t> bytes);  // use decode()
    ~ClipAhead();

private:
    friend class ClipAheadThread;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
