#pragma once
// Makes the book's text look the same on every screen: font sizes of the style sheet
// from percentages into pixels, and styled text boxes placed in percent of the page.
#include <memory>
#include <string>

#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextField.h"

namespace orv {

class Style {
public:
    Style() = delete;

    // Every style's font-size, read as percent of `width`, becomes whole pixels; a
    // style without a plain numeric size gets defaultFontSize percent, but for a
    // sibling rule ("p+p"), which only adds to an element's own style.
    static void adjustSize(rt::StyleSheet& sheet, double defaultFontSize, double width);

    // A non-interactive, word-wrapped box of styled markup. Margins and sizes are
    // percent of the page; scaleX is the horizontal scale of the container it will
    // live in, undone by the box's own scale so its pixels are screen pixels.
    static std::shared_ptr<rt::TextField> getTextFieldFormated(
        const std::string& htmlText, double leftMargin, double topMargin, double textWidth, double textHeight,
        double pageWidth, double pageHeight, std::shared_ptr<const rt::StyleSheet> css, double scaleX);
    // The same with a copy of the sheet, for a sheet not held by a shared pointer.
    static std::shared_ptr<rt::TextField> getTextFieldFormated(
        const std::string& htmlText, double leftMargin, double topMargin, double textWidth, double textHeight,
        double pageWidth, double pageHeight, const rt::StyleSheet& css, double scaleX);
};

}  // namespace orv
