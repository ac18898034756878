/*
 * Encodes, checks, repairs and decodes UTF-8 byte by byte. Checking and repairing share one strict
 * sequence test, so they agree on what is malformed. The decoder and the two counting functions
 * skip that test and rely on valid text, so text from outside has to pass through valid or
 * sanitized first.
 */
#include "runtime/common/Utf8.h"

namespace rt::utf8 {

void append(std::string& out, std::uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits, then six, then six.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

namespace {

// Length of the well-formed sequence at pos, 0 when malformed.
std::size_t sequenceLength(std::string_view s, std::size_t pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 could only begin overlong forms, so two-byte sequences start at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        // E0 with a second byte below A0 would encode a value under U+0800, which is overlong.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        // Below 90 the value would fit in three bytes; after F4, anything above 8F would pass
        // U+10FFFF.
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (pos + n > s.size()) return 0;
    if (byte(pos + 1) < lo || byte(pos + 1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

bool valid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t n = sequenceLength(text, pos);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

std::string sanitized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t n = sequenceLength(text, pos);
        if (n == 0) {
            append(out, 0xFFFD);
            // Only one byte is skipped, so a good character right after a broken one survives. A
            // cut-off E2 82 at the end gives two U+FFFD.
            ++pos;
        } else {
            out.append(text.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

std::uint32_t next(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(s[i])); };
    std::uint32_t b0 = byte(pos);
    std::size_t n = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
    if (n == 1) {
        ++pos;
        return b0 < 0x80 ? b0 : 0xFFFD;
    }
    if (pos + n > s.size()) {
        pos = s.size();
        return 0xFFFD;
    }
    // Drops the length marker: for n = 3 the mask is 0x0F, so E2 leaves 2.
    std::uint32_t cp = b0 & (0xFF >> (n + 1));
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (byte(pos + i) & 0x3F);
    pos += n;
    return cp;
}

std::size_t length(std::string_view s) {
    std::size_t count = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::size_t offsetOf(std::string_view s, std::size_t index) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < s.size(); ++pos) {
        if ((static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) {
            if (count == index) return pos;
            ++count;
        }
    }
    return s.size();
}

}  // namespace rt::utf8
