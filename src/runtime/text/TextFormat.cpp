#include "runtime/text/TextFormat.h"

#include <charconv>
#include <cmath>

#include "runtime/text/CssText.h"

namespace rt {

bool parseCssNumber(std::string_view text, double& out) {
    text = css::trimmed(text);
    if (text.size() > 2 && css::equalsIgnoringCase(text.substr(text.size() - 2), "px"))
        text = css::trimmed(text.substr(0, text.size() - 2));
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = css::lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool parseHex(std::string_view digits, std::uint32_t& out) {
    std::uint32_t v = 0;
    for (char c : digits) {
        int d = hexDigit(c);
        if (d < 0) return false;
        v = v * 16 + std::uint32_t(d);
    }
    out = v;
    return true;
}

struct NamedColor {
    const char* name;
    std::uint32_t rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},  {"green", 0x008000}, {"blue", 0x0000FF},
    {"yellow", 0xFFFF00}, {"gray", 0x808080}, {"grey", 0x808080}, {"silver", 0xC0C0C0}, {"maroon", 0x800000},
};

}  // namespace

bool parseCssColor(std::string_view text, std::uint32_t& out) {
    text = css::trimmed(text);
    std::string_view digits;
    if (text.size() > 1 && text.front() == '#')
        digits = text.substr(1);
    else if (text.size() > 2 && text[0] == '0' && css::lower(text[1]) == 'x')
        digits = text.substr(2);
    else {
        for (const auto& named : kNamedColors)
            if (css::equalsIgnoringCase(text, named.name)) {
                out = named.rgb;
                return true;
            }
        return false;
    }
    std::uint32_t v = 0;
    if (digits.size() == 6 && parseHex(digits, v)) {
        out = v;
        return true;
    }
    if (digits.size() == 3 && parseHex(digits, v)) {
        std::uint32_t r = (v >> 8) & 0xF, g = (v >> 4) & 0xF, b = v & 0xF;
        out = (r * 0x11) << 16 | (g * 0x11) << 8 | (b * 0x11);
        return true;
    }
    return false;
}

namespace {

std::string unquotedFamilies(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '"' && c != '\'') out += c;
    return std::string(css::trimmed(out));
}

}  // namespace

void applyStyle(TextFormat& f, const TextStyle& style, std::vector<std::string>* problems) {
    for (const auto& declaration : style.declarations()) {
        const std::string& property = declaration.first;
        const std::string& value = declaration.second;
        bool understood = true;
        double number = 0;
        auto length = [&](double& target) {
            if (parseCssNumber(value, number))
                target = number;
            else
                understood = false;
        };
        if (property == "font-family") {
            f.font = unquotedFamilies(value);
        } else if (property == "font-size") {
            if (parseCssNumber(value, number) && number > 0)
                f.size = number;
            else
                understood = false;
        } else if (property == "color") {
            understood = parseCssColor(value, f.color);
        } else if (property == "font-weight") {
            if (css::equalsIgnoringCase(value, "bold") || css::equalsIgnoringCase(value, "bolder"))
                f.bold = true;
            else if (css::equalsIgnoringCase(value, "normal") || css::equalsIgnoringCase(value, "lighter"))
                f.bold = false;
            else if (parseCssNumber(value, number))
                f.bold = number >= 600;
            else
                understood = false;
        } else if (property == "font-style") {
            if (css::equalsIgnoringCase(value, "italic") || css::equalsIgnoringCase(value, "oblique"))
                f.italic = true;
            else if (css::equalsIgnoringCase(value, "normal"))
                f.italic = false;
            else
                understood = false;
        } else if (property == "text-decoration") {
            if (css::equalsIgnoringCase(value, "underline"))
                f.underline = true;
            else if (css::equalsIgnoringCase(value, "none"))
                f.underline = false;
            else
                understood = false;
        } else if (property == "text-align") {
            if (css::equalsIgnoringCase(value, "left"))
                f.align = TextAlign::Left;
            else if (css::equalsIgnoringCase(value, "center"))
                f.align = TextAlign::Center;
            else if (css::equalsIgnoringCase(value, "right"))
                f.align = TextAlign::Right;
            else if (css::equalsIgnoringCase(value, "justify"))
                f.align = TextAlign::Justify;
            else
                understood = false;
        } else if (property == "leading") {
            length(f.leading);
        } else if (property == "letter-spacing") {
            length(f.letterSpacing);
        } else if (property == "margin-left") {
            length(f.leftMargin);
        } else if (property == "margin-right") {
            length(f.rightMargin);
        } else if (property == "text-indent") {
            length(f.indent);
        }
        if (!understood && problems)
            problems->push_back("the value '" + value + "' of " + property + " cannot be read; ignored");
    }
}

TextDisplay displayOf(const TextStyle& style, TextDisplay fallback) {
    auto value = style.get("display");
    if (!value) return fallback;
    if (css::equalsIgnoringCase(*value, "block")) return TextDisplay::Block;
    if (css::equalsIgnoringCase(*value, "inline")) return TextDisplay::Inline;
    if (css::equalsIgnoringCase(*value, "none")) return TextDisplay::None;
    return fallback;
}

}  // namespace rt
