/*
 * Checks text lookup in a book's XML and the replacement of tokens in a paragraph. The lookups run
 * on one document parsed from memory and must give the text as written, or an empty string when
 * the id is not there. Replacement is tested apart from the document, with a table of paragraph,
 * reader's name and expected markup.
 */
#include "orv/LanguageFile.h"

#include <gtest/gtest.h>

namespace {

// A byte order mark stands before the XML declaration, so the parser has to accept one. Ids are
// matched as whole strings: "78" and "78_Negativized" are two pages. Page 99 exists only inside an
// XML comment and must stay unfound.
const char* kEnglish =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<book>\n"
    "<sentences>\n"
    "  <sentence id=\"10\">Go</sentence>\n"
    "  <sentence id=\"15\"><ORV2_TITLE_LITTLE>RESTART</ORV2_TITLE_LITTLE><ORV2_TITLE_LITTLE>AGAIN</ORV2_TITLE_LITTLE></sentence>\n"
    "  <sentence id=\"1001\" target=\"email\"><![CDATA[<p>Read <b>it</b> #userName#</p>]]></sentence>\n"
    "</sentences>\n"
    "<pages>\n"
    "  <page id=\"12\"><par id=\"0\"><![CDATA[#userName#, #USERNAME# and #UserName#.]]></par></page>\n"
    "  <page id=\"78\"><par id=\"0\">first</par></page>\n"
    "  <page id=\"78_Negativized\"><par id=\"0\">second</par></page>\n"
    "  <!-- <page id=\"99\"><par id=\"0\">disabled</par></page> -->\n"
    "</pages>\n"
    "</book>\n";

TEST(LanguageFile, SentencesAsWrittenAndParagraphsByPageAndId) {
    auto doc = rt::xml::Document::parse(kEnglish);
    EXPECT_EQ(orv::findSentence(doc, "10"), "Go");
    EXPECT_EQ(orv::findSentence(doc, "15"),
              "<ORV2_TITLE_LITTLE>RESTART</ORV2_TITLE_LITTLE><ORV2_TITLE_LITTLE>AGAIN</ORV2_TITLE_LITTLE>");
    EXPECT_EQ(orv::findSentence(doc, "1001"), "<p>Read <b>it</b> #userName#</p>");  // no tokens in sentences
    EXPECT_EQ(orv::findSentence(doc, "999"), "");
    EXPECT_EQ(orv::findParagraph(doc, "78", "0"), "first");
    EXPECT_EQ(orv::findParagraph(doc, "78_Negativized", "0"), "second");
    EXPECT_EQ(orv::findParagraph(doc, "78", "1"), "");
    EXPECT_EQ(orv::findParagraph(doc, "99", "0"), "");
    EXPECT_EQ(orv::findParagraph(doc, "12", "0"), "#userName#, #USERNAME# and #UserName#.");
}

TEST(LanguageFile, TokensInAnyCaseAndInOrder) {
    struct Case {
        const char* paragraph;
        const char* name;
        const char* expected;
    };
    // In "#user#n#Name#" the inner #n# becomes a carriage return, and the pieces left around it
    // are not joined into a name token. The name "a#" before "n#" must not form #n# either, which
    // is why a # in a name comes out as &#35;.
    const Case cases[] = {
        {"#userName#, #USERNAME# and #UserName#.", "Ann", "Ann, Ann and Ann."},
        {"one#n#two#N#three", "", "one\rtwo\rthree"},
        {"it#ACC#s #acc#", "", "it's '"},
        {"Hi #userName#!", "", "Hi !"},
        {"#user#n#Name#", "x", "#user\rName#"},
        // The name is text: markup and tokens typed into it stay as typed.
        {"Hi #userName#.", "<b>Ann</b>", "Hi &lt;b&gt;Ann&lt;/b&gt;."},
        {"#userName#", "&amp; \"'", "&amp;amp; &quot;&apos;"},
        // Blanks that markup would fold away stay as typed.
        {"Dear #userName#,", " ", "Dear &#160;,"},
        {"[#userName#]", "  Jo  Ann ", "[&#160;&#160;Jo &#160;Ann&#160;]"},
        {"#userName#", "#n# #acc#", "&#35;n&#35; &#35;acc&#35;"},
        {"#userName#n#", "a#", "a&#35;n#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orv::replaceTokens(c.paragraph, c.name), c.expected) << c.paragraph << " / " << c.name;
}

}  // namespace
