// Reads the CSS subset of StyleSheet: rules of tag or class selectors, or of two of
// them joined by '+' (comma lists allowed), with property: value declarations. Anything else that is still CSS is
// skipped with a warning; what is not CSS throws.
#include <cctype>

#include "runtime/text/CssText.h"
#include "runtime/text/StyleSheet.h"

namespace rt {

// Walks the text once with pos_, each reading method starting there and leaving it just past what
// it took. Broken syntax throws StyleSheetError with a line and column; rules and selectors it
// does not support are noted in the sheet's warnings. run() moves the sheet out, so a parser
// serves for one run.
class CssParser {
public:
    CssParser(std::string_view text, std::string_view source) : text_(text), source_(source) {
        // A UTF-8 byte order mark would otherwise be read as the start of the first selector,
        // since bytes above 0x7F count as name characters.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    StyleSheet run() {
        while (skipSpaceAndComments()) {
            char c = text_[pos_];
            if (c == '@')
                skipAtRule();
            else if (c == '}')
                fail("'}' without a rule to close");
            else
                readRule();
        }
        sheet_.version_ = 1;
        return std::move(sheet_);
    }

private:
    struct Where {
        std::size_t line, column;
    };

    Where where(std::size_t at) const {
        Where w{1, 1};
        for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++w.line;
                w.column = 1;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++w.column;
            }
        }
        return w;
    }

    [[noreturn]] void failAt(std::size_t at, const std::string& reason) const {
        Where w = where(at);
        throw StyleSheetError(std::string(source_), w.line, w.column, reason);
    }
    [[noreturn]] void fail(const std::string& reason) const { failAt(pos_, reason); }

    void warnAt(std::size_t at, const std::string& what) {
        Where w = where(at);
        sheet_.warnings_.push_back(std::string(source_) + ":" + std::to_string(w.line) + ":" +
                                   std::to_string(w.column) + ": " + what);
    }

    bool atEnd() const { return pos_ >= text_.size(); }

    // Skips a comment starting at pos_; false when there is none.
    bool skipComment() {
        if (text_.compare(pos_, 2, "/*") != 0) return false;
        std::size_t end = text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) fail("comment never closed (missing '*/')");
        pos_ = end + 2;
        return true;
    }

    // False at the end of the text.
    bool skipSpaceAndComments() {
        // Spaces, markers and comments may follow each other in any order, so the loop goes on
        // until a pass finds no marker or comment.
        for (;;) {
            while (!atEnd() && css::isSpace(text_[pos_])) ++pos_;
            // Markers of CSS hidden from old HTML readers mean nothing here.
            if (text_.compare(pos_, 4, "<!--") == 0) {
                pos_ += 4;
                continue;
            }
            if (text_.compare(pos_, 3, "-->") == 0) {
                pos_ += 3;
                continue;
            }
            if (!skipComment()) return !atEnd();
        }
    }

    void skipString() {
        std::size_t start = pos_;
        char quote = text_[pos_++];
        while (!atEnd() && text_[pos_] != quote) {
            if (text_[pos_] == '\n') failAt(start, "text in quotes runs past the end of the line");
            // Steps over the backslash as well as the character after it, so an escaped quote does
            // not end the text and an escaped line break is allowed.
            if (text_[pos_] == '\\') ++pos_;
            ++pos_;
        }
        // A final backslash can leave pos_ one past the end. Throwing here keeps that position
        // from reaching compare(), which accepts no start beyond the size.
        if (atEnd()) failAt(start, "text in quotes never closed");
        ++pos_;
    }

    // Moves to the first of `stops` outside quotes and comments; returns it, or 0 at the end.
    char scanTo(std::string_view stops) {
        while (!atEnd()) {
            char c = text_[pos_];
            // The stop is left unread at pos_, so the caller decides whether to step over it.
            if (stops.find(c) != std::string_view::npos) return c;
            if (c == '"' || c == '\'')
                skipString();
            else if (!skipComment())
                ++pos_;
        }
        return 0;
    }

    // An at-rule ends at its ';' or with its block, nested blocks included.
    void skipAtRule() {
        std::size_t start = pos_;
        std::size_t nameEnd = pos_ + 1;
        while (nameEnd < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[nameEnd])) || text_[nameEnd] == '-'))
            ++nameEnd;
        std::string name(text_.substr(start, nameEnd - start));
        char c = scanTo(";{}");
        if (c == ';') {
            ++pos_;
        } else if (c == '{') {
            // The loop is entered on the opening brace, which makes the depth 1. For "@media
            // x{a{b:c}}" it goes 1, 2, 1, 0, and the test of depth before scanTo keeps the scan
            // from running on into the next rule.
            int depth = 0;
            do {
                if (text_[pos_] == '{') ++depth;
                if (text_[pos_] == '}') --depth;
                ++pos_;
            } while (depth > 0 && scanTo("{}") != 0);
            if (depth > 0) failAt(start, "block of " + name + " never closed (missing '}')");
        } else if (c == '}') {
            fail("'}' without a rule to close");
        } else {
            failAt(start, name + " never ended (missing ';' or '{')");
        }
        warnAt(start, name + " is not supported; skipped");
    }

    // Bytes above 0x7F are accepted, so names with letters outside ASCII work without being
    // decoded.
    static bool isNameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
               (static_cast<unsigned char>(c) & 0x80) != 0;
    }

    // Accepts "p" and ".note"; refuses "p.note", "a b", "1a" and a lone dot. One leading dot is
    // removed first, so the digit test applies to the class name itself.
    static bool isSimpleSelector(std::string_view s) {
        if (!s.empty() && s.front() == '.') s.remove_prefix(1);
        if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front()))) return false;
        for (char c : s)
            if (!isNameChar(c)) return false;
        return true;
    }

    // "a + .b" as the sheet names it ("a+.b"); empty when it is not two simple selectors.
    static std::string siblingSelector(std::string_view s) {
        // Splits at the first plus. In "a+b+c" the second part is "b+c", which is no simple
        // selector, so longer chains give an empty result.
        std::size_t plus = s.find('+');
        if (plus == std::string_view::npos) return {};
        std::string_view before = css::trimmed(s.substr(0, plus)), after = css::trimmed(s.substr(plus + 1));
        if (!isSimpleSelector(before) || !isSimpleSelector(after)) return {};
        return css::lowered(before) + "+" + css::lowered(after);
    }

    static std::string withoutComments(std::string_view s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s.compare(i, 2, "/*") == 0) {
                std::size_t end = s.find("*/", i + 2);
                // Stops on the comment's final slash, because the loop's own ++i steps past it.
                i = end == std::string_view::npos ? s.size() : end + 1;
                out += ' ';
            } else {
                out += s[i];
            }
        }
        return out;
    }

    void readRule() {
        std::size_t start = pos_;
        // Stopping at '}' and ';' too reports a missing '{' at this selector, before the scan
        // could take the brace of a later rule.
        char c = scanTo("{};");
        if (c != '{')
            failAt(start, "expected '{' after the selector '" +
                              std::string(css::trimmed(text_.substr(start, pos_ - start))) + "'");
        std::string selectorText = withoutComments(text_.substr(start, pos_ - start));
        ++pos_;

        // May stay empty when every selector was skipped. The block is still read, so pos_ ends up
        // after it and faults inside it are still reported.
        std::vector<std::string> names;
        std::string_view rest = selectorText;
        for (;;) {
            std::size_t comma = rest.find(',');
            // Without a comma, substr takes all that is left. An empty piece, as in "a,,b" or
            // after a trailing comma, is an error and not a warning.
            std::string_view one = css::trimmed(rest.substr(0, comma));
            if (one.empty()) failAt(start, "empty selector in '" + std::string(css::trimmed(selectorText)) + "'");
            if (isSimpleSelector(one))
                names.push_back(css::lowered(one));
            else if (std::string sibling = siblingSelector(one); !sibling.empty())
                names.push_back(std::move(sibling));
            else
                warnAt(start, "selector '" + std::string(one) + "' is not a tag or class name; skipped");
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }

        auto declarations = readDeclarations(start, css::trimmed(selectorText));
        for (const auto& name : names) {
            TextStyle& style = sheet_.styleFor(name);
            // Applied in the order written, so when a property is repeated its last value is set
            // last.
            for (const auto& [property, value] : declarations) style.set(property, value);
        }
    }

    std::vector<std::pair<std::string, std::string>> readDeclarations(std::size_t ruleStart, std::string_view selector) {
        std::vector<std::pair<std::string, std::string>> out;
        for (;;) {
            if (!skipSpaceAndComments())
                failAt(ruleStart, "block of '" + std::string(selector) + "' never closed (missing '}')");
            if (text_[pos_] == '}') {
                ++pos_;
                return out;
            }
            if (text_[pos_] == ';') {
                ++pos_;
                continue;
            }
            std::size_t nameStart = pos_;
            while (!atEnd() && isNameChar(text_[pos_])) ++pos_;
            std::string property = css::lowered(text_.substr(nameStart, pos_ - nameStart));
            // Reading text_[pos_] is in bounds, since skipSpaceAndComments has just found that the
            // text goes on.
            if (property.empty()) fail(std::string("expected a property name, found '") + text_[pos_] + "'");
            skipSpaceAndComments();
            if (atEnd() || text_[pos_] != ':') failAt(nameStart, "expected ':' after the property '" + property + "'");
            ++pos_;

            std::size_t valueStart = pos_;
            char end = scanTo(";}");
            if (end == 0) failAt(ruleStart, "block of '" + std::string(selector) + "' never closed (missing '}')");
            // The trimmed view points into a temporary string, so it is copied within the same
            // statement.
            std::string value(css::trimmed(withoutComments(text_.substr(valueStart, pos_ - valueStart))));
            // A '}' is left in place for the next pass of the loop, which takes it and returns.
            if (end == ';') ++pos_;
            // The mark is 10 characters long: "red !important" has 14, so the first 4 are kept and
            // trimmed to "red". It is dropped without giving the value any precedence.
            if (value.size() >= 10 && css::equalsIgnoringCase(value.substr(value.size() - 10), "!important"))
                value = std::string(css::trimmed(std::string_view(value).substr(0, value.size() - 10)));
            if (value.empty())
                warnAt(nameStart, "the property '" + property + "' has no value; skipped");
            else
                out.emplace_back(std::move(property), std::move(value));
        }
    }

    // Both views point to the caller's text, which must outlive the parser.
    std::string_view text_;
    std::string_view source_;
    std::size_t pos_ = 0;
    StyleSheet sheet_;
};

StyleSheet StyleSheet::parse(std::string_view css, std::string_view sourceName) {
    return CssParser(css, sourceName).run();
}

}  // namespace rt
