#pragma once
// How a piece of text looks, and how a style's declarations change that.
// Lengths are in the field's own pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/text/StyleSheet.h"

namespace rt {

enum class TextAlign { Left, Center, Right, Justify };
enum class TextDisplay { Inline, Block, None };

struct TextFormat {
    // Character properties.
    std::string font;          // family list as in CSS ("Linux Libertine O, serif"); empty: any book font
    double size = 12;          // pixels
    std::uint32_t color = 0x000000;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double letterSpacing = 0;
    // Paragraph properties: taken from the paragraph's own element.
    TextAlign align = TextAlign::Left;
    double leading = 0;        // extra space below every line
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;         // first line of a paragraph
    double spaceBefore = 0;    // between this paragraph and the one above
    double spaceAfter = 0;     // between this paragraph and the one below

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// Applies a style's declarations over `format` (inherited values stay where the style
// says nothing). The properties understood: font-family, font-size, color,
// text-align, font-weight, font-style, text-decoration, leading, letter-spacing,
// margin-left, margin-right, text-indent, margin-top and margin-bottom (the space
// between two paragraphs is the larger of the upper one's bottom and the lower one's
// top); "display" is read by displayOf(). Lengths are pixels ("12", "12px") or em of
// the element's font size ("1.5em"). A value
// that cannot be read leaves the property as it was and, when `problems` is given,
// adds a line naming the property and the value.
void applyStyle(TextFormat& format, const TextStyle& style, std::vector<std::string>* problems = nullptr);

// The style's display, or `fallback` when it sets none (or an unknown one).
TextDisplay displayOf(const TextStyle& style, TextDisplay fallback);

// A CSS length or number: "12", "12px", "-3.5"; false when it is not one.
bool parseCssNumber(std::string_view text, double& out);
// "#rgb", "#rrggbb", "0xrrggbb" or a basic colour name; false when it is not one.
bool parseCssColor(std::string_view text, std::uint32_t& out);

}  // namespace rt
