#pragma once
// A picture decoded before it is loaded (see MadeAhead): a load of the same path and
// bytes takes it instead of decoding again in the frame it completes in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/async/MadeAhead.h"
#include "runtime/display/BitmapData.h"
#include "runtime/render/Image.h"

namespace rt::render {

class ImageAhead : public MadeAhead<ImageAhead, BitmapDataPtr> {
public:
    using MadeAhead::MadeAhead;  // use decode()
    static BitmapDataPtr decodeBytes(const std::vector<std::uint8_t>& bytes, const std::string&) {
        return decodeImage(bytes);
    }
};

}  // namespace rt::render
