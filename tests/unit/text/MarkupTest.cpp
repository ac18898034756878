/*
 * Checks two stages that turn markup into styled text. parseMarkup gives a flat list of tokens
 * plus warnings, and the token tests compare that list with the compact string describe builds.
 * styleMarkup then combines the tokens with a style sheet into paragraphs made of runs; those
 * tests go through styled and read the text, formats and warnings of the result. The last test
 * starts from plain text instead, with plainStyledText.
 */
#include <gtest/gtest.h>

#include "runtime/text/Markup.h"
#include "runtime/text/StyledText.h"

namespace {

using rt::MarkupToken;
using Kind = rt::MarkupToken::Kind;

// Tokens written compactly: "<b", "text", ">" closes, "|" a line break.
std::string describe(const rt::MarkupDocument& doc) {
    std::string out;
    for (const auto& t : doc.tokens) {
        // The space goes before a token and not after it, so a document without tokens gives an
        // empty string, as the comment that is never closed expects.
        if (!out.empty()) out += ' ';
        switch (t.kind) {
        // A class follows the tag after a dot: <p class="intro"> gives "<p.intro", a bare <b>
        // gives "<b".
        case Kind::Open: out += "<" + t.text + (t.cssClass.empty() ? "" : "." + t.cssClass); break;
        case Kind::Close: out += ">"; break;
        case Kind::LineBreak: out += "|"; break;
        case Kind::Text: out += "'" + t.text + "'"; break;
        }
    }
    return out;
}

// Tag names come out in lower case, so <P> is closed by </p>. Decoded entities join the text
// around them in one token, &nbsp; as the two UTF-8 bytes C2 A0. The comment leaves no token, and
// the unquoted data=1 is accepted without a warning.
TEST(Markup, ReadsTagsClassesBreaksAndEntities) {
    auto doc = rt::parseMarkup(
        "<P class=\"intro\">Dear &lt;you&gt; &amp; me<BR/>&#72;&#x49;&nbsp;!</p>"
        "<ORV2_TITLE_LITTLE>RESTART</ORV2_TITLE_LITTLE><span class='x' data=1>a</span><!-- hidden -->");
    EXPECT_EQ(describe(doc),
              "<p.intro 'Dear <you> & me' | 'HI\xC2\xA0!' > <orv2_title_little 'RESTART' > <span.x 'a' >");
    EXPECT_TRUE(doc.warnings.empty());
}

TEST(Markup, BrokenMarkupIsRepairedNeverRefused) {
    struct Case {
        const char* markup;
        const char* tokens;
    };
    // Text that cannot be read as markup stays as it was typed. In the second case </b> also
    // closes the <i> still open inside it, hence two ">" in a row; a stray </i> vanishes, and <p>
    // is closed at the end. &#0; and &#9999999; name no usable character and become U+FFFD (EF BF
    // BD), but &#xZZ; is no number at all and is kept.
    const Case cases[] = {
        {"a < b & c", "'a < b & c'"},
        {"<b>bold <i>both</b> plain", "<b 'bold ' <i 'both' > > ' plain'"},
        {"</i>stray", "'stray'"},
        {"<p>open", "<p 'open' >"},
        {"x &bogus; &#0; &#xZZ;", "'x &bogus; \xEF\xBF\xBD &#xZZ;'"},
        {"<b class=\"unterminated>z", "'<b class=\"unterminated>z'"},
        {"<b", "'<b'"},
        {"<!-- never closed", ""},
        {"<u/>after", "<u > 'after'"},
        {"&#9999999;", "'\xEF\xBF\xBD'"},
    };
    for (const auto& c : cases) {
        auto doc = rt::parseMarkup(c.markup);
        EXPECT_EQ(describe(doc), c.tokens) << c.markup;
        // A self-closed tag is an ordinary open and close, so this case makes no demand on the
        // warnings.
        if (std::string(c.markup) != "<u/>after") {
            EXPECT_FALSE(doc.warnings.empty()) << c.markup;
        }
    }
}

// Runs both parsers and the styling in one call. The sheet is a local that ends with the call, so
// the tests read what styleMarkup stored in the result. What no rule sets keeps the value of a
// default TextFormat, such as the colour 0x000000 expected further down.
rt::StyledText styled(const std::string& markup, const std::string& css) {
    static rt::TextFormat defaults;
    auto sheet = rt::StyleSheet::parse(css);
    return rt::styleMarkup(rt::parseMarkup(markup), &sheet, defaults);
}

TEST(StyledText, BlockTagsMakeParagraphsAndStylesCascade) {
    // Sentence 15 of the book: two small titles, each on its own line.
    auto text = styled("<ORV2_TITLE_LITTLE>RESTART</ORV2_TITLE_LITTLE><ORV2_TITLE_LITTLE>AGAIN</ORV2_TITLE_LITTLE>",
                       "ORV2_TITLE_LITTLE { display: block; font-size: 40; text-align: center; color: #ff0000 }");
    // An assertion that stops the test, because the lines below index the second paragraph.
    ASSERT_EQ(text.paragraphs.size(), 2u);
    // plainText puts a carriage return between paragraphs, not after the last one.
    EXPECT_EQ(text.plainText(), "RESTART\rAGAIN");
    EXPECT_EQ(text.paragraphs[1].format.align, rt::TextAlign::Center);
    EXPECT_EQ(text.paragraphs[1].runs.at(0).format.size, 40);
    EXPECT_EQ(text.paragraphs[1].runs.at(0).format.color, 0xFF0000u);

    // parent, then b, then the tag's style, then the class's style
    text = styled("<p class=\"story\">It <b>was <span class=\"name\">Ana</span></b>.</p>",
                  "p { font-size: 20; text-indent: 8 } .story { color: #00ff00 } b { color: #0000ff }"
                  ".name { font-style: italic; color: #123456 }");
    ASSERT_EQ(text.paragraphs.size(), 1u);
    const auto& runs = text.paragraphs[0].runs;
    // The runs are "It ", "was ", "Ana" and "."; a new one starts where the format changes.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "It ");
    EXPECT_EQ(runs[0].format.color, 0x00FF00u);
    EXPECT_EQ(runs[1].text, "was ");
    // No rule in this sheet sets a weight, so the bold comes from the tag b itself.
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_EQ(runs[1].format.color, 0x0000FFu);
    // Bold is inherited from the b around the span, italic comes from .name; the size 20 below
    // comes down from p through both.
    EXPECT_TRUE(runs[2].format.bold && runs[2].format.italic);
    EXPECT_EQ(runs[2].format.color, 0x123456u);
    EXPECT_EQ(runs[2].format.size, 20);
    // Closing b restores the paragraph's whole format, not just its colour.
    EXPECT_EQ(runs[3].format, runs[0].format);
    EXPECT_EQ(text.paragraphs[0].format.indent, 8);
}

TEST(StyledText, SiblingRulesStyleAnElementThatFollowsAnother) {
    // 1.5em of the 20 px size is the 30 expected below. The second rule mixes a tag with a class:
    // a p followed by a .body.
    const std::string css =
        ".body { font-size: 20 } .body + .body { text-indent: 1.5em } p + .body { color: #ff0000 }"
        ".note + .body { text-indent: 0 }";
    auto text = styled("<p class=\"body\">One.</p> <p class=\"body\">Two, <b>with</b> more.</p>"
                       "<p class=\"body\">Three.</p><p class=\"note\">Note.</p><p class=\"body\">Four.</p>"
                       "<br><p class=\"body\">Five.</p>",
                       css);
    ASSERT_EQ(text.paragraphs.size(), 7u);  // the line break makes one of its own
    std::vector<double> indents;
    for (const auto& p : text.paragraphs) indents.push_back(p.format.indent);
    // The first starts flush, a body after a body is indented, a body after a note is
    // not (the later rule names the note), and a line break parts two paragraphs.
    EXPECT_EQ(indents, (std::vector<double>{0, 30, 30, 0, 0, 0, 0}));
    EXPECT_EQ(text.paragraphs[0].format.color, 0x000000u);
    // The space between the first two paragraphs does not stop them from being neighbours, so p +
    // .body applies to the second.
    EXPECT_EQ(text.paragraphs[1].format.color, 0xFF0000u);
    EXPECT_EQ(text.paragraphs[1].runs.at(1).format.indent, 30);  // inside it, inherited

    // Nested elements have siblings of their own: the first span in a paragraph is
    // not "after" the paragraph before it.
    text = styled("<p>a</p><p><span>b</span><span>c</span></p>", "span + span { font-weight: bold } p + span { color: red }");
    ASSERT_EQ(text.paragraphs.size(), 2u);
    ASSERT_EQ(text.paragraphs[1].runs.size(), 2u);
    EXPECT_FALSE(text.paragraphs[1].runs[0].format.bold);
    // Still black: the paragraph before is a sibling of this span's parent, not of the span, so p
    // + span must not match.
    EXPECT_EQ(text.paragraphs[1].runs[0].format.color, 0x000000u);
    EXPECT_TRUE(text.paragraphs[1].runs[1].format.bold);
}

TEST(StyledText, WhiteSpaceCollapsesAndCarriageReturnsBreakLines) {
    // Runs of spaces, tabs and newlines shrink to one space and vanish at a line's start, while \r
    // is a real break. The unknown tag x keeps its text.
    auto text = styled("\n   The   door\n\topened.\r  Then <x>nothing</x>\r\r<p></p><hidden>secret</hidden>end \x01",
                       "hidden { display: none }");
    // The loose text, the empty <p> and the loose "end" make three; the hidden element adds none.
    ASSERT_EQ(text.paragraphs.size(), 3u);
    const std::string br(rt::LINE_SEPARATOR);
    EXPECT_EQ(text.paragraphs[0].plainText(), "The door opened." + br + "Then nothing" + br + br);
    EXPECT_EQ(text.paragraphs[1].plainText(), "");  // an empty <p> still takes a line
    // The trailing space and the control character after it are both gone.
    EXPECT_EQ(text.paragraphs[2].plainText(), "end");
}

TEST(StyledText, InvalidUtf8AndUnreadableStylesStillGiveText) {
    auto text = styled("caf\xC3\xA9 \xFF\xFE ok", "p { color: nope }");
    // The valid two-byte é passes unchanged, and each of the two bad bytes becomes a U+FFFD of its
    // own.
    EXPECT_EQ(text.plainText(), "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD ok");
    text = styled("<p>x</p>", "p { color: nope }");
    ASSERT_EQ(text.warnings.size(), 1u);
    // The wording is that of applyStyle's problem, with the name of the style put in front.
    EXPECT_EQ(text.warnings[0], "style p: the value 'nope' of color cannot be read; ignored");
}

TEST(StyledText, PlainTextSplitsParagraphsAndJoinsIntoOneLine) {
    rt::TextFormat f;
    auto text = rt::plainStyledText("one\r\ntwo\rthree\nfour", f);
    // \r\n counts as one break, and a lone \r or \n as one each: three breaks, four paragraphs.
    EXPECT_EQ(text.paragraphs.size(), 4u);
    EXPECT_EQ(rt::plainStyledText("", f).paragraphs.size(), 1u);  // an empty field still has a line
    // Changes the text in place; each former break becomes a single space.
    rt::joinIntoOneLine(text);
    ASSERT_EQ(text.paragraphs.size(), 1u);
    EXPECT_EQ(text.plainText(), "one two three four");
}

}  // namespace
