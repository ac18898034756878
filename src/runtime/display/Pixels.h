#pragma once
// Conversions between straight ARGB (the API's pixels) and premultiplied ARGB
// (how pixels are stored and drawn).
#include <cstdint>

namespace rt {

inline std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 255) << 16) | (mul((argb >> 8) & 255) << 8) | mul(argb & 255);
}

inline std::uint32_t unpremultiply(std::uint32_t pm) {
    const std::uint32_t a = pm >> 24;
    if (a == 255) return pm;
    if (a == 0) return 0;
    auto div = [a](std::uint32_t c) {
        const std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (div((pm >> 16) & 255) << 16) | (div((pm >> 8) & 255) << 8) | div(pm & 255);
}

}  // namespace rt
