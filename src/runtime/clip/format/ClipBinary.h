#pragma once
// The packed clip file: reading and writing its bytes. The layout is described in
// docs/clip-format.md; both directions live side by side so they cannot drift.
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/clip/format/ClipDocument.h"
#include "runtime/clip/format/ClipFormatError.h"

namespace rt {

constexpr char kClipMagic[4] = {'G', 'W', 'C', 'L'};
constexpr std::uint16_t kClipVersion = 1;
// The conventional file name ending of a packed clip.
constexpr const char* kClipExtension = ".clip";

// Parses and validates a whole file. Throws ClipFormatError naming what is wrong and
// at which byte. PNG data is checked for its header only; decoding is the player's.
ClipDocument readClip(std::span<const std::uint8_t> bytes);

// The bytes of a valid document (validate first); the same document always gives the
// same bytes.
std::vector<std::uint8_t> writeClip(const ClipDocument& doc);

// Checks the rules every document must keep (indices, frame ranges, no timeline inside
// itself, bounded size). Throws ClipFormatError naming the symbol at fault.
void validateClip(const ClipDocument& doc);

// Width and height from a PNG's signature and header chunk; throws ClipFormatError
// when the bytes do not start like a PNG.
void readPngSize(std::span<const std::uint8_t> png, int& width, int& height);

}  // namespace rt
