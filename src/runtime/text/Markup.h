#pragma once
// The markup of the book's texts: an HTML-like subset. Tags are the style sheet's
// tag names plus p, br, b/strong, i/em, u and span; any tag may carry a class
// attribute. Character entities: &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric
// ones. Reading never fails: a stray '<' or '&' is text, a closing tag nothing
// opened is dropped, tags left open are closed at the end; each such repair is
// noted in warnings.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct MarkupToken {
    enum class Kind { Text, Open, Close, LineBreak };
    Kind kind = Kind::Text;
    std::string text;      // Text: decoded characters; Open/Close: tag name in lower case
    std::string cssClass;  // Open: the class attribute, if any
};

struct MarkupDocument {
    // Every Open has its Close, properly nested.
    std::vector<MarkupToken> tokens;
    std::vector<std::string> warnings;
};

MarkupDocument parseMarkup(std::string_view markup);

}  // namespace rt
