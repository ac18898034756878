/*
 * Splits one line of text into plain words and name=value options in a single left-to-right pass.
 * The index i is shared: readQuoted takes it at an opening quote and hands it back just past the
 * closing one, so a quoted part can sit inside a longer word. Faults are thrown without the line
 * number.
 */
#include "SourceLine.h"

#include <stdexcept>

namespace clippack {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads a quoted text starting at line[i] == '"'; leaves i after the closing quote.
std::string readQuoted(const std::string& line, std::size_t& i) {
    std::string out;
    for (++i; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            ++i;
            return out;
        }
        if (c == '\\' && i + 1 < line.size()) {
            char e = line[++i];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            out += c;
        }
    }
    throw std::runtime_error("a quoted text is not closed on this line");
}

}  // namespace

SourceLine splitSourceLine(const std::string& line, int number) {
    SourceLine out;
    out.number = number;
    std::size_t i = 0;
    while (i < line.size() && blank(line[i])) ++i;
    // Here any '#' counts, so a line that begins with #ff0000 is a comment, while later on a line
    // it is a word.
    if (i < line.size() && line[i] == '#') return out;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#' && (i + 1 == line.size() || blank(line[i + 1]))) break;
        std::string word;
        bool quoted = false;
        std::size_t equals = std::string::npos;
        while (i < line.size() && !blank(line[i])) {
            if (line[i] == '"') {
                word += readQuoted(line, i);
                quoted = true;
                continue;
            }
            // Only the first '=' ahead of any quote splits the word: size="a=b" gives size and
            // a=b, but "a=b" stays a word.
            if (line[i] == '=' && equals == std::string::npos && !quoted) equals = word.size();
            word += line[i++];
        }
        // A leading '=' leaves no name, so =5 is kept as a plain word.
        if (equals != std::string::npos && equals > 0) {
            std::string key = word.substr(0, equals);
            if (out.options.count(key)) throw std::runtime_error("option '" + key + "' is given twice");
            out.options[key].value = word.substr(equals + 1);
        } else {
            out.words.push_back(word);
        }
    }
    if (out.words.empty() && !out.options.empty()) throw std::runtime_error("a line of options without a statement");
    return out;
}

}  // namespace clippack
