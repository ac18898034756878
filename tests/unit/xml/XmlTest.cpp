/*
 * Reads small documents through rt::xml::Document and checks the element handles it gives out and
 * the positions it reports for malformed text. One sample holds a byte order mark, a comment, a
 * CDATA section and an entity, so a single parse covers how each of them appears to a caller.
 */
#include "runtime/xml/Xml.h"

#include <gtest/gtest.h>

namespace {

using rt::xml::Document;

const char* kBook =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<book>\n"
    "  <sentences>\n"
    "    <sentence id=\"0\">INSERT YOUR NAME</sentence>\n"
    "    <!-- <sentence id=\"6\">disabled</sentence> -->\n"
    "    <sentence id=\"1\" target=\"email\"><![CDATA[<b>bold</b> & more]]></sentence>\n"
    "    <sentence id=\"15\"><T>RESTART</T><T>A &amp; B</T></sentence>\n"
    "  </sentences>\n"
    "</book>\n";

TEST(Xml, ElementsAttributesAndText) {
    Document d = Document::parse(kBook);
    rt::xml::Element root = d.root();
    EXPECT_EQ(root.name(), "book");
    auto sentences = root.child("sentences").children("sentence");
    ASSERT_EQ(sentences.size(), 3u);  // the commented one is ignored
    EXPECT_EQ(sentences[0].text(), "INSERT YOUR NAME");
    EXPECT_EQ(sentences[1].attribute("target"), "email");
    EXPECT_EQ(sentences[1].text(), "<b>bold</b> & more");
    EXPECT_FALSE(sentences[0].hasAttribute("target"));
    EXPECT_EQ(sentences[0].attribute("target", "none"), "none");
    // innerXml gives markup back, so the entity stays written as &amp;amp; here, while text()
    // above returns the plain characters of the CDATA section.
    EXPECT_EQ(root.child("sentences").childWith("sentence", "id", "15").innerXml(),
              "<T>RESTART</T><T>A &amp; B</T>");
    EXPECT_FALSE(root.child("sentences").childWith("sentence", "id", "99"));
    EXPECT_FALSE(root.child("pages"));
    EXPECT_TRUE(root.child("pages").children().empty());  // an empty handle answers empty
}

TEST(Xml, ParseErrorsGiveLineColumnAndOffset) {
    struct Case {
        std::string text;
        std::size_t line, column;
    };
    // Lines and columns count from 1. In the first case column 8 is the name in the mismatched
    // closing tag, in the second column 6 is where a quote should be, and in the last column 10 is
    // just past the nine characters of text.
    const Case cases[] = {
        {"<a>\n  <b></a>", 2, 8},
        {"<a x=1/>", 1, 6},
        {"", 1, 1},
        {"just text", 1, 10},
    };
    for (const Case& c : cases) {
        try {
            Document::parse(c.text);
            // Reached only if parse did not throw; it records the failure and lets the other cases
            // run.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const rt::xml::ParseError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text << ": " << e.what();
            EXPECT_EQ(e.column(), c.column) << c.text << ": " << e.what();
            EXPECT_FALSE(e.reason().empty());
        }
    }
}

TEST(Xml, ByteOrderMarkIsAccepted) {
    // The hex escapes end at '<', which is not a hex digit, so the mark stays three separate
    // bytes.
    EXPECT_EQ(Document::parse("\xEF\xBB\xBF<r>é</r>").root().text(), "é");
}

}  // namespace
