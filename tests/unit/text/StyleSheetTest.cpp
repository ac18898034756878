/*
 * Checks how CSS becomes named styles and how a style changes a TextFormat. StyleSheet::parse
 * stores each value as text under a lower-case selector name, warns about CSS outside its subset
 * and throws StyleSheetError where the structure is broken. Values are read later, by applyStyle,
 * which leaves the format alone where a value is unreadable and adds a message to the caller's
 * list. The tests follow that split: first names and raw text, then errors, warnings and edits,
 * then numbers, colours and em lengths.
 */
#include <gtest/gtest.h>

#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextFormat.h"

namespace {

using rt::StyleSheet;

// Two different markers keep a missing style apart from a style that lacks the property, so a
// failed comparison shows which it was.
std::string value(const StyleSheet& sheet, const char* style, const char* property) {
    const rt::TextStyle* s = sheet.getStyle(style);
    if (!s) return "<no style>";
    return s->get(property).value_or("<none>");
}

TEST(StyleSheet, ReadsTagAndClassRulesOfTheBook) {
    auto sheet = StyleSheet::parse(
        "\xEF\xBB\xBF/* the book */\n"
        "p { font-family: \"Linux Libertine O\"; font-size: 3.3; color: #1A1A1A; text-align: justify; }\n"
        "ORV2_TITLE_LITTLE, .Choice {\n  font-size: 5 ; display: block /* own line */ }\n"
        ".choice { color: #FFF !important; }\n"
        "p { color: #000000 }\n",
        "styles.css");
    // Names stand in order of first appearance. Four rules give three styles, since the second p
    // rule and .choice (written .Choice before) add to styles that exist already.
    EXPECT_EQ(sheet.styleNames(), (std::vector<std::string>{"p", "orv2_title_little", ".choice"}));
    // The quotes are part of the stored text; applyStyle takes them off later.
    EXPECT_EQ(value(sheet, "p", "font-family"), "\"Linux Libertine O\"");
    EXPECT_EQ(value(sheet, "P", "color"), "#000000");  // later rule wins, names ignore case
    EXPECT_EQ(value(sheet, "p", "font-size"), "3.3");
    EXPECT_EQ(value(sheet, "orv2_title_little", "display"), "block");
    // The size comes from the grouped rule and the colour below from the later one: merging
    // replaces single properties, not the whole style.
    EXPECT_EQ(value(sheet, ".CHOICE", "font-size"), "5");
    // "!important" is cut from the value.
    EXPECT_EQ(value(sheet, ".choice", "color"), "#FFF");
    EXPECT_EQ(sheet.getStyle("span"), nullptr);
    EXPECT_TRUE(sheet.warnings().empty());
}

TEST(StyleSheet, SiblingRulesAreNamedByTheTwoSelectors) {
    auto sheet = StyleSheet::parse(".body + .body, p+P { text-indent: 1.2em }\n"
                                   "a + b + c { color: red }\n"
                                   ".x + { color: red }");
    // The key is both selectors in lower case around a "+" without spaces, however the rule spaced
    // them. A list before the braces gives one style per entry.
    EXPECT_EQ(sheet.styleNames(), (std::vector<std::string>{".body+.body", "p+p"}));
    EXPECT_EQ(value(sheet, ".BODY+.body", "text-indent"), "1.2em");
    EXPECT_EQ(sheet.getStyle(".body"), nullptr);  // the rule is not the class's own
    ASSERT_EQ(sheet.warnings().size(), 2u);       // three selectors, and one with nothing after '+'
    // The message quotes the selector as it was written, spaces included.
    EXPECT_NE(sheet.warnings()[0].find("'a + b + c' is not a tag or class name"), std::string::npos)
        << sheet.warnings()[0];
}

TEST(StyleSheet, TextThatIsNotCssThrowsWithItsPlace) {
    struct Case {
        const char* css;
        // Both count from 1 and point to where the faulty construct begins, not to where the
        // parser gave up.
        std::size_t line, column;
        const char* reason;
    };
    const Case cases[] = {
        {"p { color: red;\n", 1, 1, "block of 'p' never closed"},
        {"p { color red; }", 1, 5, "expected ':' after the property 'color'"},
        {"p { color: red; }\n/* note", 2, 1, "comment never closed"},
        {"p color: red; }", 1, 1, "expected '{' after the selector 'p color: red'"},
        {"p {}\n}", 2, 1, "'}' without a rule to close"},
        {"p, { color: red }", 1, 1, "empty selector"},
        {"p { font-family: \"Linux }", 1, 18, "text in quotes never closed"},
        {"p { { }", 1, 5, "expected a property name"},
        {"@media screen { p { color: red }", 1, 1, "block of @media never closed"},
    };
    for (const auto& c : cases) {
        try {
            // The result is dropped, as only the exception matters; a parse that succeeds reaches
            // the failure below, and the loop goes on with the next case.
            StyleSheet::parse(c.css, "styles.css");
            ADD_FAILURE() << "no error for: " << c.css;
        } catch (const rt::StyleSheetError& e) {
            EXPECT_EQ(e.line(), c.line) << c.css;
            EXPECT_EQ(e.column(), c.column) << c.css;
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.css << " gave: " << e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix: the file name passed to parse.
            EXPECT_EQ(std::string(e.what()).rfind("styles.css:", 0), 0u) << e.what();
        }
    }
}

TEST(StyleSheet, CssBeyondTheSubsetIsSkippedWithAWarning) {
    auto sheet = StyleSheet::parse(
        "@import url(\"x.css\");\n"
        "@font-face { font-family: X; src: url(x.ttf) }\n"
        "p span, a:hover, #id { color: red }\n"
        ".ok, p em { color: #00ff00; font-size: ; }\n",
        "styles.css");
    // An unsupported selector in a list drops out alone: "p em" is skipped while .ok beside it
    // keeps the declarations.
    EXPECT_EQ(sheet.styleNames(), (std::vector<std::string>{".ok"}));
    EXPECT_EQ(value(sheet, ".ok", "color"), "#00ff00");
    EXPECT_EQ(value(sheet, ".ok", "font-size"), "<none>");
    // One each for @import and @font-face, three for the selectors of the third rule, one for "p
    // em" and one for the empty font-size. That order is why the indexes 2 and 6 are read below.
    ASSERT_EQ(sheet.warnings().size(), 7u);
    EXPECT_NE(sheet.warnings()[2].find("styles.css:3:1: selector 'p span'"), std::string::npos) << sheet.warnings()[2];
    EXPECT_NE(sheet.warnings()[6].find("'font-size' has no value"), std::string::npos) << sheet.warnings()[6];
}

TEST(StyleSheet, EditsChangeTheVersion) {
    auto sheet = StyleSheet::parse("p { font-size: 5 }");
    auto before = sheet.version();
    // A copy: editing it leaves the sheet as it was until setStyle puts it back.
    rt::TextStyle style = *sheet.getStyle("p");
    style.set("FONT-SIZE", "64");
    sheet.setStyle("p", style);
    EXPECT_GT(sheet.version(), before);
    EXPECT_EQ(value(sheet, "p", "font-size"), "64");
    // One declaration left shows that FONT-SIZE replaced font-size instead of being added next to
    // it.
    EXPECT_EQ(sheet.getStyle("p")->declarations().size(), 1u);
}

TEST(TextFormat, DeclarationsChangeTheFormatAndBadValuesAreReported) {
    auto sheet = StyleSheet::parse(
        ".all { font-family: 'Bebas Neue', serif; font-size: 64; color: #abc; text-align: center;"
        " font-weight: bold; font-style: italic; text-decoration: underline; leading: 4px; letter-spacing: -1.5;"
        " margin-left: 10; margin-right: 12; text-indent: 20; kerning: true }\n"
        ".bad { font-size: huge; color: #12345; text-align: middle; font-weight: 550; margin-left: x }");
    rt::TextFormat f;
    std::vector<std::string> problems;
    rt::applyStyle(f, *sheet.getStyle(".all"), &problems);
    EXPECT_TRUE(problems.empty());
    // Quotes are removed, but the list of families stays whole in one string.
    EXPECT_EQ(f.font, "Bebas Neue, serif");
    EXPECT_EQ(f.size, 64);
    // The short form doubles each digit: #abc becomes AABBCC.
    EXPECT_EQ(f.color, 0xAABBCCu);
    EXPECT_EQ(f.align, rt::TextAlign::Center);
    EXPECT_TRUE(f.bold && f.italic && f.underline);
    // The unit px is accepted and adds nothing: 4px is 4.
    EXPECT_EQ(f.leading, 4);
    EXPECT_EQ(f.letterSpacing, -1.5);
    EXPECT_EQ(f.leftMargin, 10);
    EXPECT_EQ(f.rightMargin, 12);
    EXPECT_EQ(f.indent, 20);

    // Starts from values that differ from the defaults, so a bad declaration that reset a field
    // would show.
    rt::TextFormat kept = f;
    rt::applyStyle(kept, *sheet.getStyle(".bad"), &problems);
    EXPECT_FALSE(kept.bold);  // 550 is a readable weight, lighter than bold
    // Bold is the one field .bad may change; with it put back, a single comparison covers all the
    // others.
    kept.bold = f.bold;
    EXPECT_EQ(kept, f);
    // Four of the five declarations fail. #12345 is among them, having neither three nor six
    // digits, and 550 is not.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "the value 'huge' of font-size cannot be read; ignored");
}

TEST(TextFormat, LengthsInEmAreOfTheElementsOwnSize) {
    // The size may be declared after the lengths that depend on it.
    auto sheet = StyleSheet::parse(".p { text-indent: 1.5em; margin-top: 0.5em; font-size: 40; margin-bottom: 2 }"
                                   ".q { margin-left: 0.25EM; margin-right: em; margin-top: 1e }");
    rt::TextFormat f;
    std::vector<std::string> problems;
    rt::applyStyle(f, *sheet.getStyle(".p"), &problems);
    // 1.5 times 40, although font-size stands after the indent in the rule.
    EXPECT_EQ(f.indent, 60);
    EXPECT_EQ(f.spaceBefore, 20);
    EXPECT_EQ(f.spaceAfter, 2);
    rt::applyStyle(f, *sheet.getStyle(".q"), &problems);  // inherits the size 40
    // A quarter of the inherited 40; the unit is read in either case.
    EXPECT_EQ(f.leftMargin, 10);
    EXPECT_EQ(f.rightMargin, 0);
    // "1e" is not a length, so the 20 set by .p remains.
    EXPECT_EQ(f.spaceBefore, 20);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "the value 'em' of margin-right cannot be read; ignored");
}

}  // namespace
