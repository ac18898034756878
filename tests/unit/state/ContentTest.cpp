/*
 * Checks the book's text and style sheet as Content serves them: the constructor reads the style
 * sheet and scales it, loadLanguage fills in the sentences and paragraphs, and the getters look
 * them up. Paragraphs also draw on Status for the reader's name.
 */
#include "orv/Content.h"

#include <gtest/gtest.h>

#include "StateFixture.h"
#include "orv/Status.h"

namespace {

// The fixture book's text and style sheet, with a fresh data folder.
struct ContentFixture : ::testing::Test {
    gwtest::StateFolders f;
    // Members are built before this body runs, so status comes up with the folders f installed.
    // The body then changes the install folder and keeps the two data folders.
    ContentFixture() { rt::setFolders({GW_FIXTURES_DIR "/state/book", f.folders.privateData, f.folders.documents}); }
    orv::Status status{"com.test.content"};
};

TEST_F(ContentFixture, StyleSheetSizesAreScaledToTheScreen) {
    orv::Content c(status, 1080, 1920, 1920.0 / 1080 / 1.775);
    // Reference width 1920 / 1.5 = 1280.
    EXPECT_EQ(c.cssStyle->getStyle("p")->get("font-size"), "64");
    EXPECT_EQ(c.cssStyle->getStyle("orv2_title_little")->get("font-size"), "42");
    // 128 is a tenth of the reference width of 1280, and the 64 above is a twentieth.
    EXPECT_EQ(c.cssStyle->getStyle(".plain")->get("font-size"), "128");
}

TEST_F(ContentFixture, SentencesAndParagraphsOfTheLoadedLanguage) {
    orv::Content c(status, 1080, 1920, 1);
    c.loadLanguage("en");
    EXPECT_EQ(c.language, "en");
    EXPECT_EQ(c.getSentence("10"), "Go");
    EXPECT_EQ(c.getSentence("15"),
              "<ORV2_TITLE_LITTLE>RESTART</ORV2_TITLE_LITTLE><ORV2_TITLE_LITTLE>AGAIN</ORV2_TITLE_LITTLE>");
    EXPECT_EQ(c.getSentence("999"), "");
    EXPECT_EQ(c.getParagraph("12", "0"), " runs.  hides.\r waits's");  // no name yet
    // The name is filled in when the paragraph is asked for, so a change shows without loading the
    // language again.
    status.setValue("userName", std::string("Ann"));
    EXPECT_EQ(c.getParagraph("12", "0"), "Ann runs. Ann hides.\rAnn waits's");
    status.setValue("userName", std::string("<b>Ann</b> &amp;"));
    // Markup in the name is escaped, and an ampersand that already starts an entity is escaped
    // once more. The first 30 characters end inside that doubled entity.
    EXPECT_EQ(c.getParagraph("12", "0").substr(0, 30), "&lt;b&gt;Ann&lt;/b&gt; &amp;am");
    EXPECT_EQ(c.getParagraph("12", "7"), "");
    EXPECT_EQ(c.getParagraph("404", "0"), "");

    c.loadLanguage("es");
    EXPECT_EQ(c.getSentence("10"), "Ir");
}

TEST_F(ContentFixture, ALanguageThatCannotBeLoadedChangesNothing) {
    orv::Content c(status, 1080, 1920, 1);
    c.loadLanguage("es");
    // An unknown code, a path, an empty code and the wrong case are each refused, with the
    // language and its text left as they were.
    for (const char* code : {"fr", "../../application", "", "EN"}) {
        EXPECT_THROW(c.loadLanguage(code), rt::FileError) << code;
        EXPECT_EQ(c.language, "es");
        EXPECT_EQ(c.getSentence("10"), "Ir");
    }
}

TEST(Content, AMissingStyleSheetIsAnError) {
    gwtest::StateFolders f;
    orv::Status status("com.test.content");
    try {
        orv::Content c(status, 1080, 1920, 1);
        FAIL();
    } catch (const rt::FileError& e) {
        EXPECT_EQ(e.path(), f.folders.install / "assets/css/styles.css");
    }
}

}  // namespace
