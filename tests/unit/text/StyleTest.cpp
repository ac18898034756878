/*
 * Checks orv::Style, which turns font sizes given in percent into pixels and builds text fields
 * placed in percent of a page, and then the book's own style sheet and fonts. The first tests
 * write small sheets of their own. The BookStyles tests read the files under the source tree's
 * book folder, so editing those can make them fail. Sizes must be adjusted before a field or
 * layout is built from the sheet, and adjustSize changes the sheet it is given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "orv/Style.h"
#include "runtime/files/Files.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/text/Fonts.h"
#include "runtime/text/StyledText.h"
#include "runtime/text/TextLayout.h"

namespace {

TEST(Style, AdjustSizeTurnsPercentIntoWholePixels) {
    auto sheet = rt::StyleSheet::parse(
        "p { font-size: 5; color: #000 }\n"
        ".none { color: #fff }\n"
        ".decimal { font-size: 3.3 }\n"
        ".unit { font-size: 12px }\n"
        "ORV2_TITLE_LITTLE { font-size: 2.5 }\n"
        "p + p { text-indent: 1em }\n"
        "p + .decimal { font-size: 2.5 }\n");
    // 10 is the percentage for styles without a usable size, 1280 the width that percentages refer
    // to.
    orv::Style::adjustSize(sheet, 10, 1280);
    struct Case {
        const char* style;
        const char* size;
    };
    // 5 % of 1,280 is 64; 3.3 % is 42.24 and becomes 42; 2.5 % is 32. The style without a size
    // gets 10 %, which is 128, and so does 12px, since a size with a unit is not taken as a
    // percentage.
    const Case cases[] = {
        {"p", "64"}, {".none", "128"}, {".decimal", "42"}, {".unit", "128"}, {"orv2_title_little", "32"},
        {"p+.decimal", "32"},
    };
    for (const auto& c : cases) EXPECT_EQ(sheet.getStyle(c.style)->get("font-size"), c.size) << c.style;
    // A sibling rule adds to the element's own style: no default size of its own.
    EXPECT_EQ(sheet.getStyle("p+p")->get("font-size"), std::nullopt);
    // The em length is left as text, to be worked out when the style is applied.
    EXPECT_EQ(sheet.getStyle("p+p")->get("text-indent"), "1em");
    EXPECT_EQ(sheet.getStyle("p")->get("color"), "#000");

    // The book's own call: a screen 1,920 px high gives a reference width of 1,280.
    auto book = rt::StyleSheet::parse("p { font-size: 5 }");
    // The steps yield 1,280 in floating point, and the size must still come out as the same whole
    // number as above.
    orv::Style::adjustSize(book, 10, 1920.0 / 1080 / 1.5 * 1080);
    EXPECT_EQ(book.getStyle("p")->get("font-size"), "64");
}

TEST(Style, TextBoxIsPlacedAndSizedInPercentOfThePage) {
    struct Case {
        double scaleX;
        double boxWidth, boxHeight, x, y, ownScaleX;
    };
    // 88 % of 1,080 is 950.4, 96 % of 1,920 is 1,843.2, 7 % of 1,080 is 75.6 and 4 % of 1,920 is
    // 76.8. At a page scale of 0.5 the box is half as wide and the field's own scale is 2, so it
    // takes up the same 950.4 in its parent. Position and height do not change.
    const Case cases[] = {
        {1, 950.4, 1843.2, 75.6, 76.8, 1},
        {0.5, 475.2, 1843.2, 75.6, 76.8, 2},
    };
    rt::StyleSheet sheet;
    for (const auto& c : cases) {
        auto field = orv::Style::getTextFieldFormated("<p>text</p>", 7, 4, 88, 96, 1080, 1920, sheet, c.scaleX);
        EXPECT_NEAR(field->boxWidth(), c.boxWidth, 1e-9);
        EXPECT_NEAR(field->boxHeight(), c.boxHeight, 1e-9);
        EXPECT_NEAR(field->x(), c.x, 1e-9);
        EXPECT_NEAR(field->y(), c.y, 1e-9);
        EXPECT_EQ(field->scaleX(), c.ownScaleX);
        EXPECT_EQ(field->scaleY(), 1);
        EXPECT_TRUE(field->wordWrap());
        EXPECT_TRUE(field->multiline());
        EXPECT_FALSE(field->mouseEnabled());
        EXPECT_FALSE(field->editable());
    }
}

TEST(Style, BoxInTheSqueezedBookShowsScreenPixels) {
    rt::registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto sheet = std::make_shared<rt::StyleSheet>(rt::StyleSheet::parse(
        "ORV2_TITLE_LITTLE { display: block; font-size: 2.5; font-family: 'DejaVu Sans'; text-align: center }"));
    orv::Style::adjustSize(*sheet, 10, 1280);
    auto book = std::make_shared<rt::Sprite>();
    // The same 0.5 is handed to getTextFieldFormated below. The two must agree, or the field's own
    // scale would not cancel this one.
    book->setScaleX(0.5);
    auto field = orv::Style::getTextFieldFormated(
        "<ORV2_TITLE_LITTLE>RESTART</ORV2_TITLE_LITTLE><ORV2_TITLE_LITTLE>AGAIN</ORV2_TITLE_LITTLE>", 5, 78.5, 42, 25,
        1080, 1920, sheet, 0.5);
    // The field has to be in the book before it is prepared, because its pixel scale depends on
    // its parent's.
    book->addChild(field);
    EXPECT_EQ(field->numLines(), 2);
    field->prepareForDrawing();
    // 0.5 from the book times 2 from the field.
    EXPECT_EQ(field->pixelScale(), 1);
    EXPECT_EQ(field->bitmapData()->width(), 227);  // ceil(42% of 1080 x 0.5)
    // On screen the box covers 42 % of the visible page width.
    EXPECT_NEAR(field->getBounds(book.get()).width * book->scaleX(), 0.42 * 1080 * 0.5, 1e-6);
}

}  // namespace


namespace {

// GW_SOURCE_DIR must be defined by the build as the root of the source tree.
const std::filesystem::path kBook = std::filesystem::path(GW_SOURCE_DIR) / "book";

// Parses the file anew on each call, so a test can adjust its sheet without touching another
// test's.
std::shared_ptr<rt::StyleSheet> bookSheet() {
    auto css = rt::readTextFile(kBook / "assets/css/styles.css");
    return std::make_shared<rt::StyleSheet>(rt::StyleSheet::parse(css, "styles.css"));
}

// Registers the fonts of the book's folder and returns the family names found in them. A family
// spread over several files can appear more than once.
std::vector<std::string> registerBookFonts() {
    std::vector<std::string> families;
    for (const auto& entry : std::filesystem::directory_iterator(kBook / "assets/fonts")) {
        auto ext = entry.path().extension().string();
        // The comparison is case-sensitive, so a file ending in .TTF would be passed over.
        if (ext != ".otf" && ext != ".ttf") continue;
        for (auto& f : rt::registerFontFile(entry.path().string())) families.push_back(f);
    }
    return families;
}

TEST(BookStyles, EveryStyleSetsItsSizeAndUsesABookFont) {
    auto sheet = bookSheet();
    auto families = registerBookFonts();
    // Without this, an empty sheet would skip the loop and pass.
    ASSERT_FALSE(sheet->styleNames().empty());
    EXPECT_TRUE(sheet->warnings().empty());
    for (const auto& name : sheet->styleNames()) {
        const rt::TextStyle& style = *sheet->getStyle(name);
        // Without one, adjustSize gives the style 10 % of the reference width; a
        // sibling rule only adds to an element's own style and needs none.
        if (name.find('+') == std::string::npos) {
            EXPECT_TRUE(style.get("font-size").has_value()) << name;
        }
        // A new format for each style, so that a font or size from the one before cannot hide
        // something missing.
        rt::TextFormat format;
        std::vector<std::string> problems;
        rt::applyStyle(format, style, &problems);
        EXPECT_TRUE(problems.empty()) << name << ": " << (problems.empty() ? "" : problems[0]);
        if (!format.font.empty()) {
            // The whole font string must equal one family name. A list such as "Name, serif" would
            // fail here, since applyStyle keeps the list in one string.
            EXPECT_NE(std::find(families.begin(), families.end(), format.font), families.end()) << name;
        }
    }
}

TEST(BookStyles, ABookParagraphIsDrawnInItsFontAndColour) {
    registerBookFonts();
    auto sheet = bookSheet();
    orv::Style::adjustSize(*sheet, 10, 1280);
    auto stage = std::make_shared<rt::Stage>(540, 300);
    stage->setBackgroundColor(0xFFFFFF);
    // The box is 270 px wide and 15 % of 1,920, or 288 px, high, so it fits on the 300 px stage.
    auto text = orv::Style::getTextFieldFormated("<p class=\"body\">I</p>", 0, 0, 50, 15, 540, 1920, sheet, 1);
    stage->addChild(text);
    // Starts out black, so the white paper counted against below has to be painted by renderStage.
    rt::BitmapData screen(540, 300, false, 0);
    rt::render::renderStage(*stage, screen);

    rt::TextFormat body;
    // The expected colour is read from the sheet, so the test follows a change of the book's text
    // colour.
    rt::applyStyle(body, *sheet->getStyle(".body"));
    const std::uint32_t colour = body.color;
    int inkPixels = 0, exact = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 540; ++x) {
            // The mask drops alpha, leaving the three colour channels to compare.
            std::uint32_t p = screen.getPixel32(x, y) & 0xFFFFFF;
            if (p != 0xFFFFFF) ++inkPixels;
            // Pixels on a letter's edge blend with the paper and count as ink but not as exact.
            if (p == colour) ++exact;
        }
    EXPECT_GT(inkPixels, 100);  // a 64 px capital I
    EXPECT_GT(exact, 50);       // fully covered pixels in the style's colour
}

// Paragraphs are set apart as in a printed book: the first starts flush, every one after
// it on a new line indented by about a letter's width or more, on the day and night pages.
TEST(BookStyles, ParagraphsAfterTheFirstStartIndented) {
    registerBookFonts();
    auto sheet = bookSheet();
    orv::Style::adjustSize(*sheet, 10, 640);  // a 540 x 960 screen
    for (const char* cls : {"body", "bodyNight"}) {
        const std::string p = std::string("<p class=\"") + cls + "\">";
        // Three neighbours of the same class, so that a sibling rule can reach the second and the
        // third but not the first.
        auto styled = rt::styleMarkup(rt::parseMarkup(p + "One.</p>" + p + "Two.</p>" + p + "Three.</p>"),
                                      sheet.get(), {});
        ASSERT_EQ(styled.paragraphs.size(), 3u) << cls;
        // 475 is 88 % of 540, rounded down.
        rt::TextLayout layout(styled, 475, true);  // a text page's box on that screen
        const double size = styled.paragraphs[0].format.size;
        const double first = layout.caretRect(0, 0).x;
        EXPECT_NEAR(layout.caretRect(0, 0).x, rt::TextLayout::GUTTER, 0.5) << cls;
        for (std::size_t i : {1u, 2u}) {
            // Measured from where the first paragraph starts, which takes the gutter out of the
            // number. An indent of 1.2em would give 1.2 times the size, inside the limits below.
            const double indent = layout.caretRect(i, 0).x - first;
            EXPECT_GE(indent, 0.8 * size) << cls << " paragraph " << i;
            EXPECT_LE(indent, 2.0 * size) << cls << " paragraph " << i;
            // A paragraph starts on a line of its own.
            EXPECT_GT(layout.caretRect(i, 0).y, layout.caretRect(i - 1, 0).y + 0.9 * size) << cls;
        }
    }
}

}  // namespace
