#pragma once
// One statement of the clip source split into words: plain words ("place", "Door",
// "#ff0000", a quoted text) and options (name=value, the value possibly quoted).
#include <map>
#include <string>
#include <vector>

namespace clippack {

struct SourceLine {
    int number = 0;
    std::vector<std::string> words;  // words[0] is the statement's keyword
    struct Option {
        std::string value;
        bool used = false;
    };
    std::map<std::string, Option> options;
};

// Splits a line; a word starting with '#' followed by a blank or ending the line starts
// a comment, as does '#' first on the line. Throws std::runtime_error on an unclosed
// quote or a repeated option. An empty result (no words) is a blank or comment line.
SourceLine splitSourceLine(const std::string& line, int number);

}  // namespace clippack
