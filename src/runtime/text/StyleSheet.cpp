/*
 * Keeps named styles in two parallel vectors and finds them by linear search that ignores case.
 * Additions and replacements go through styleFor, which raises the version before it hands out the
 * style to write to, so a text field can compare versions to see that its layout is out of date.
 */
#include "runtime/text/StyleSheet.h"

#include "runtime/text/CssText.h"

namespace rt {

StyleSheetError::StyleSheetError(const std::string& source, std::size_t line, std::size_t column,
                                 const std::string& reason)
    : std::runtime_error(source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason),
      reason_(reason), line_(line), column_(column) {}

std::optional<std::string> TextStyle::get(std::string_view property) const {
    for (const auto& [name, value] : declarations_)
        if (css::equalsIgnoringCase(name, property)) return value;
    return std::nullopt;
}

void TextStyle::set(std::string_view property, std::string value) {
    for (auto& [name, old] : declarations_)
        if (css::equalsIgnoringCase(name, property)) {
            old = std::move(value);
            return;
        }
    declarations_.emplace_back(css::lowered(property), std::move(value));
}

bool TextStyle::erase(std::string_view property) {
    for (auto it = declarations_.begin(); it != declarations_.end(); ++it)
        if (css::equalsIgnoringCase(it->first, property)) {
            declarations_.erase(it);
            return true;
        }
    return false;
}

// The pointer refers into styles_, so it holds only until a style is added or the sheet is
// cleared.
const TextStyle* StyleSheet::getStyle(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (css::equalsIgnoringCase(names_[i], name)) return &styles_[i];
    return nullptr;
}

// Raises the version even for a name already there, because the caller gets a writable reference.
TextStyle& StyleSheet::styleFor(std::string_view name) {
    ++version_;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (css::equalsIgnoringCase(names_[i], name)) return styles_[i];
    names_.push_back(css::lowered(name));
    styles_.emplace_back();
    return styles_.back();
}

void StyleSheet::setStyle(std::string_view name, TextStyle style) { styleFor(name) = std::move(style); }

// The version goes on counting instead of returning to 0, since a reused number would hide the
// change from a field.
void StyleSheet::clear() {
    names_.clear();
    styles_.clear();
    warnings_.clear();
    ++version_;
}

}  // namespace rt
