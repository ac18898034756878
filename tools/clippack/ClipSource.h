#pragma once
// The clip source form: a text file a person writes and diffs, and generator scripts
// print. docs/clip-format.md describes it. Parsing gives the same document the packed
// file holds; pictures are read through a callback so tests need no files.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/clip/format/ClipDocument.h"

namespace clippack {

// What is wrong in the source, and where: "file:line: reason".
class SourceError : public std::runtime_error {
public:
    SourceError(std::string file, int line, std::string reason);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    int line_;
    std::string reason_;
};

// Returns the bytes of a picture named in the source (relative to the source's folder);
// throws std::runtime_error with the reason when it cannot.
using PictureReader = std::function<std::vector<std::uint8_t>(const std::string& relativePath)>;

// Parses and checks a whole source; throws SourceError at the first fault.
rt::ClipDocument parseClipSource(const std::string& text, const std::string& fileName,
                                 const PictureReader& readPicture);

}  // namespace clippack
