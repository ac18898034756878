#include <gtest/gtest.h>

#include "orv/Style.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/Fonts.h"

namespace {

TEST(Style, AdjustSizeTurnsPercentIntoWholePixels) {
    auto sheet = rt::StyleSheet::parse(
        "p { font-size: 5; color: #000 }\n"
        ".none { color: #fff }\n"
        ".decimal { font-size: 3.3 }\n"
        ".unit { font-size: 12px }\n"
        "ORV2_TITLE_LITTLE { font-size: 2.5 }\n");
    orv::Style::adjustSize(sheet, 10, 1280);
    struct Case {
        const char* style;
        const char* size;
    };
    const Case cases[] = {
        {"p", "64"}, {".none", "128"}, {".decimal", "42"}, {".unit", "128"}, {"orv2_title_little", "32"},
    };
    for (const auto& c : cases) EXPECT_EQ(sheet.getStyle(c.style)->get("font-size"), c.size) << c.style;
    EXPECT_EQ(sheet.getStyle("p")->get("color"), "#000");

    // The book's own call: a screen 1,920 px high gives a reference width of 1,280.
    auto book = rt::StyleSheet::parse("p { font-size: 5 }");
    orv::Style::adjustSize(book, 10, 1920.0 / 1080 / 1.5 * 1080);
    EXPECT_EQ(book.getStyle("p")->get("font-size"), "64");
}

TEST(Style, TextBoxIsPlacedAndSizedInPercentOfThePage) {
    struct Case {
        double scaleX;
        double boxWidth, boxHeight, x, y, ownScaleX;
    };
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
    book->setScaleX(0.5);
    auto field = orv::Style::getTextFieldFormated(
        "<ORV2_TITLE_LITTLE>RESTART</ORV2_TITLE_LITTLE><ORV2_TITLE_LITTLE>AGAIN</ORV2_TITLE_LITTLE>", 5, 78.5, 42, 25,
        1080, 1920, sheet, 0.5);
    book->addChild(field);
    EXPECT_EQ(field->numLines(), 2);
    field->prepareForDrawing();
    EXPECT_EQ(field->pixelScale(), 1);
    EXPECT_EQ(field->bitmapData()->width(), 227);  // ceil(42% of 1080 x 0.5)
    // On screen the box covers 42 % of the visible page width.
    EXPECT_NEAR(field->getBounds(book.get()).width * book->scaleX(), 0.42 * 1080 * 0.5, 1e-6);
}

}  // namespace
