/*
 * Turns the text of CSS-like declarations into numbers, colours and keyword choices, and lays them
 * over a TextFormat. The parsers answer with true or false and write their output only when the
 * text was understood, so a bad value leaves the inherited one in place. applyStyle leans on that:
 * it settles the font size first, then goes through the declarations again, sets the matching
 * fields and collects a message for a value it could not read. Display is not a field of the
 * format and is read separately by displayOf.
 */
#include "runtime/text/TextFormat.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

#include "runtime/text/CssText.h"

namespace rt {

bool parseCssNumber(std::string_view text, double& out) {
    text = css::trimmed(text);
    // Trimming again after the unit is cut lets "12 px" read as 12. A bare "px" is too short to be
    // cut here and fails below as a non-number.
    if (text.size() > 2 && css::equalsIgnoringCase(text.substr(text.size() - 2), "px"))
        text = css::trimmed(text.substr(0, text.size() - 2));
    // std::from_chars takes a leading minus but no plus, so a plus is dropped by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "12pt" fails. from_chars also accepts "inf" and
    // "nan", which the finite check turns away.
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

// Does not check the length: parseCssColor passes three or six digits, at most 24 bits, while more
// than eight would overflow the 32-bit value.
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
        // Multiplying by 0x11 doubles a hex digit: "#fa0" gives 15, 10 and 0, which become 0xFF,
        // 0xAA and 0x00, so the result is 0xFFAA00.
        out = (r * 0x11) << 16 | (g * 0x11) << 8 | (b * 0x11);
        return true;
    }
    return false;
}

namespace {

// Drops quotes wherever they stand and keeps the commas, so a list such as "Linux Libertine O",
// serif stays a plain comma-separated family list.
std::string unquotedFamilies(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '"' && c != '\'') out += c;
    return std::string(css::trimmed(out));
}

}  // namespace

// Sets `out` to the value paired with the keyword `text` names; false when none does.
template <typename T>
bool keyword(std::string_view text, std::initializer_list<std::pair<const char*, T>> choices, T& out) {
    // With no match `out` is left untouched; applyStyle and displayOf count on this to keep the
    // earlier value.
    for (const auto& [name, value] : choices)
        if (css::equalsIgnoringCase(css::trimmed(text), name)) {
            out = value;
            return true;
        }
    return false;
}

// "1.5em" in pixels of `fontSize`; false when it is not a number of em.
bool parseEm(std::string_view text, double fontSize, double& out) {
    text = css::trimmed(text);
    if (text.size() < 3 || !css::equalsIgnoringCase(text.substr(text.size() - 2), "em")) return false;
    double ems = 0;
    if (!parseCssNumber(text.substr(0, text.size() - 2), ems)) return false;
    // At a font size of 12, "1.5em" gives 18.
    out = ems * fontSize;
    return true;
}

void applyStyle(TextFormat& f, const TextStyle& style, std::vector<std::string>* problems) {
    // Lengths in em are of the element's own size, whichever declaration comes first.
    for (const auto& [property, value] : style.declarations()) {
        double number = 0;
        // This pass stays silent about a bad size; the second pass reports it. With "margin-left:
        // 2em; font-size: 20" the margin becomes 40 whatever size was inherited.
        if (property == "font-size" && parseCssNumber(value, number) && number > 0) f.size = number;
    }
    for (const auto& declaration : style.declarations()) {
        const std::string& property = declaration.first;
        const std::string& value = declaration.second;
        bool understood = true;
        double number = 0;
        // Tries a plain or px number first, then em of the size settled above; the target changes
        // only if one of them succeeds.
        auto length = [&](double& target) {
            understood = parseCssNumber(value, number) || parseEm(value, f.size, number);
            if (understood) target = number;
        };
        if (property == "font-family") {
            f.font = unquotedFamilies(value);
        } else if (property == "font-size") {
            // Zero, negative and em sizes count as unreadable and keep the size as it is.
            understood = parseCssNumber(value, number) && number > 0;
            if (understood) f.size = number;
        } else if (property == "color") {
            understood = parseCssColor(value, f.color);
        } else if (property == "font-weight") {
            understood = keyword(value, {{"bold", true}, {"bolder", true}, {"normal", false}, {"lighter", false}}, f.bold);
            if (!understood && parseCssNumber(value, number)) {
                // Numeric weights collapse to two: 500 is normal, 600 and 700 are bold.
                f.bold = number >= 600;
                understood = true;
            }
        } else if (property == "font-style") {
            understood = keyword(value, {{"italic", true}, {"oblique", true}, {"normal", false}}, f.italic);
        } else if (property == "text-decoration") {
            understood = keyword(value, {{"underline", true}, {"none", false}}, f.underline);
        } else if (property == "text-align") {
            understood = keyword(value,
                                 {{"left", TextAlign::Left}, {"center", TextAlign::Center},
                                  {"right", TextAlign::Right}, {"justify", TextAlign::Justify}},
                                 f.align);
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
        } else if (property == "margin-top") {
            length(f.spaceBefore);
        } else if (property == "margin-bottom") {
            length(f.spaceAfter);
        }
        // A property that matches no branch keeps `understood` true, so unknown ones, and
        // "display", pass without a message.
        if (!understood && problems)
            problems->push_back("the value '" + value + "' of " + property + " cannot be read; ignored");
    }
}

TextDisplay displayOf(const TextStyle& style, TextDisplay fallback) {
    auto value = style.get("display");
    // Starting from the fallback makes keyword's result safe to ignore: an unknown word leaves it
    // standing.
    TextDisplay display = fallback;
    if (value)
        keyword(*value, {{"block", TextDisplay::Block}, {"inline", TextDisplay::Inline}, {"none", TextDisplay::None}},
                display);
    return display;
}

}  // namespace rt
