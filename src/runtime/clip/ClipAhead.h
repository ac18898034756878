#pragma once
// A clip's library decoded before it is loaded (see MadeAhead): a load of the same path
// and bytes takes it instead of decoding again in the frame it completes in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/async/MadeAhead.h"
#include "runtime/clip/ClipLibrary.h"

namespace rt {

class ClipAhead : public MadeAhead<ClipAhead, std::shared_ptr<const ClipLibrary>> {
public:
    using MadeAhead::MadeAhead;  // use decode()
    static std::shared_ptr<const ClipLibrary> decodeBytes(const std::vector<std::uint8_t>& bytes,
                                                          const std::string& path) {
        return loadClipLibrary(bytes, path);
    }
};

using ClipAheadPtr = std::shared_ptr<ClipAhead>;

}  // namespace rt
