/*
 * Builds form bodies by escaping each name and value byte by byte, then adding the separators
 * unescaped.
 */
#include "runtime/net/Net.h"

namespace rt {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(std::string_view text, std::string_view alsoKept) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so a byte of 0x80 or more gives a table index of 8 to 15, not a negative one.
    for (unsigned char c : text) {
        if (unreserved(c) || alsoKept.find(char(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string formEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even an empty pair leaves '=' in out, so this holds from the second pair on.
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

}  // namespace rt
