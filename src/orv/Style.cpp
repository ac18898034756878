#include "orv/Style.h"

#include <cmath>
#include <string>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace orv {

namespace {

// A size written as a plain number ("5", "3.3"); "12px" or "large" are not.
bool plainNumber(const std::string& text, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string::npos) return false;
    return rt::parseCssNumber(text, out);
}

// Sizes in decimals (3.3) must not lose a pixel to binary rounding (42.2399...).
long pixels(double percent, double width) { return long(std::floor(percent * width / 100 + 1e-9)); }

}  // namespace

void Style::adjustSize(rt::StyleSheet& sheet, double defaultFontSize, double width) {
    const std::vector<std::string> names = sheet.styleNames();
    for (const std::string& name : names) {
        rt::TextStyle style = *sheet.getStyle(name);
        double size = 0;
        auto written = style.get("font-size");
        // A rule for an element after its sibling ("p+p") adds to the element's own
        // style: a default size there would override the size that style gives.
        if (!written && name.find('+') != std::string::npos) continue;
        if (!written || !plainNumber(*written, size)) size = defaultFontSize;
        style.set("font-size", std::to_string(pixels(size, width)));
        sheet.setStyle(name, std::move(style));
    }
}

std::shared_ptr<rt::TextField> Style::getTextFieldFormated(const std::string& htmlText, double leftMargin,
                                                           double topMargin, double textWidth, double textHeight,
                                                           double pageWidth, double pageHeight,
                                                           std::shared_ptr<const rt::StyleSheet> css, double scaleX) {
    auto field = std::make_shared<rt::TextField>();
    field->setStyleSheet(std::move(css));
    field->setHtmlText(htmlText);
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setBoxSize(textWidth / 100 * pageWidth * scaleX, textHeight / 100 * pageHeight);
    field->setPosition(leftMargin / 100 * pageWidth, topMargin / 100 * pageHeight);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setScaleX(1 / scaleX);
    return field;
}

std::shared_ptr<rt::TextField> Style::getTextFieldFormated(const std::string& htmlText, double leftMargin,
                                                           double topMargin, double textWidth, double textHeight,
                                                           double pageWidth, double pageHeight,
                                                           const rt::StyleSheet& css, double scaleX) {
    return getTextFieldFormated(htmlText, leftMargin, topMargin, textWidth, textHeight, pageWidth, pageHeight,
                                std::make_shared<const rt::StyleSheet>(css), scaleX);
}

}  // namespace orv
