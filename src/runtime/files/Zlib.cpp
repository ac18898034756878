/*
 * Compresses a buffer in one call and decompresses one in 64 KiB chunks. Decompression accepts a
 * result only if the stream reaches its end exactly where the input does; every other outcome
 * gives nothing.
 */
#include "runtime/files/Zlib.h"

#include <zlib.h>

#include <climits>
#include <stdexcept>

namespace rt {

std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> data, ZlibEffort effort) {
    // compressBound is the worst case for this input size; compress2 lowers size to the bytes
    // used, and the resize trims to that.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    const int level = effort == ZlibEffort::Fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

std::optional<std::vector<std::uint8_t>> zlibDecompress(std::span<const std::uint8_t> stream,
                                                        std::size_t maxOutput) {
    if (stream.size() > UINT_MAX) return std::nullopt;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());

    std::vector<std::uint8_t> out;
    std::uint8_t chunk[64 * 1024];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        std::size_t produced = sizeof chunk - z.avail_out;
        // Tested before appending: with maxOutput 100,000, a second full chunk would make 131,072
        // bytes, so it is dropped and the call fails.
        if (out.size() + produced > maxOutput) {
            rc = Z_BUF_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // No progress with input left means the stream is cut short.
        if (rc == Z_OK && produced == 0 && z.avail_in == 0) rc = Z_BUF_ERROR;
    }
    // Input left after the end of the stream also counts as failure.
    bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace rt
