#pragma once
// The book's fonts. Text fields draw with these fonts only: the system's own fonts
// are never used, so the book looks the same on every machine. Registration is for
// this process only and lasts until it ends.
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the faces of a TrueType or OpenType file available to text fields and
// returns the family names it holds (what the style sheet's font-family names).
// Throws FontError naming the file when it is missing or not a font. Registering
// the same file again changes nothing.
std::vector<std::string> registerFontFile(const std::string& path);

// Families registered so far, in the order of registration, each once.
std::vector<std::string> registeredFontFamilies();

}  // namespace rt
