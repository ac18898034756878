#pragma once
// zlib streams (RFC 1950: header, deflate data, Adler-32 check).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rt {

enum class ZlibEffort { Default, Fastest };
std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> data, ZlibEffort effort = ZlibEffort::Default);

// The decompressed bytes of one complete stream, or nothing when the input is not
// exactly one valid stream or would decompress to more than maxOutput bytes (the
// work stops there, so a small hostile input cannot make it allocate more).
std::optional<std::vector<std::uint8_t>> zlibDecompress(std::span<const std::uint8_t> stream,
                                                        std::size_t maxOutput);

}  // namespace rt
