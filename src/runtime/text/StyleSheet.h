#pragma once
// A style sheet of named styles for text fields: the CSS subset the book uses.
// Selectors are tag names ("p", "orv2_title_little") or class names (".title"),
// matched without regard to case and kept in lower case, or two of them joined by
// '+' ("p + p", kept as "p+p"): the style of an element that comes right after a
// sibling element the first one names. Each style is the list of
// its declarations as written; text fields interpret them (see TextFormat.h).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// CSS that cannot be read: where (source name, line and column from 1) and why.
class StyleSheetError : public std::runtime_error {
public:
    StyleSheetError(const std::string& source, std::size_t line, std::size_t column, const std::string& reason);
    const std::string& reason() const { return reason_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    std::string reason_;
    std::size_t line_, column_;
};

// The declarations of one style, in the order written; property names in lower case.
class TextStyle {
public:
    std::optional<std::string> get(std::string_view property) const;
    // Replaces the value of a property that is there, else appends it.
    void set(std::string_view property, std::string value);
    bool erase(std::string_view property);
    const std::vector<std::pair<std::string, std::string>>& declarations() const { return declarations_; }
    bool empty() const { return declarations_.empty(); }

private:
    std::vector<std::pair<std::string, std::string>> declarations_;
};

class StyleSheet {
public:
    // Parses CSS text. Throws StyleSheetError for text that is not CSS (a block
    // never closed, a declaration without ':', a comment never closed, ...). What is
    // CSS but beyond the subset (at-rules, descendant or pseudo-class selectors) is
    // skipped and noted in warnings(). A selector written twice merges, later wins.
    static StyleSheet parse(std::string_view css, std::string_view sourceName = "style sheet");

    // Style names in the order they first appear: "p", ".title", ...
    const std::vector<std::string>& styleNames() const { return names_; }
    // nullptr when the sheet has no style of that name.
    const TextStyle* getStyle(std::string_view name) const;
    // Replaces (or adds) a whole style.
    void setStyle(std::string_view name, TextStyle style);
    void clear();

    const std::vector<std::string>& warnings() const { return warnings_; }
    // Increases with every change, so text fields showing the sheet can tell.
    std::uint64_t version() const { return version_; }

private:
    friend class CssParser;
    TextStyle& styleFor(std::string_view name);

    std::vector<std::string> names_;
    std::vector<TextStyle> styles_;  // parallel to names_
    std::vector<std::string> warnings_;
    std::uint64_t version_ = 0;
};

}  // namespace rt
