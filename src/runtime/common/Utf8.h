#pragma once
// UTF-8 helpers for text that comes from outside (files, keyboard).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt::utf8 {

// Appends the encoding of a code point (U+FFFD for one that cannot be encoded).
void append(std::string& out, std::uint32_t codePoint);
// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool valid(std::string_view text);
// The text with every malformed sequence replaced by U+FFFD.
std::string sanitized(std::string_view text);
// Decodes the code point at `pos` of valid UTF-8 and moves pos past it.
std::uint32_t next(std::string_view text, std::size_t& pos);
// Number of code points of valid UTF-8.
std::size_t length(std::string_view text);
// Byte offset of the code point with that index (text.size() past the end).
std::size_t offsetOf(std::string_view text, std::size_t codePointIndex);

}  // namespace rt::utf8
