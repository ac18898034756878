/*
 * Checks TextField: the picture it keeps of its text, its layout, its style sheet, typing and the
 * caret. The tests change a field, call prepareForDrawing and then look at bitmapData, where the
 * version tells whether it was drawn again and the ink what was drawn. Measures such as textHeight
 * and numLines are read without preparing. Keys and text go in through the stage, which hands them
 * to the field that has the focus, so focus must come before typing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/text/Fonts.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextLayout.h"

namespace {

// Gives each test a new 400 x 300 stage with one field on it; the font is registered once for the
// whole suite.
class TextFieldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rt::registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

    void SetUp() override {
        stage = std::make_shared<rt::Stage>(400, 300);
        field = addField();
    }

    // The field goes on the stage because focus, input and the scale of the picture all come from
    // there. The sizes are fixed on purpose: several tests calculate with the 200 x 40 box.
    rt::TextFieldPtr addField() {
        auto f = std::make_shared<rt::TextField>();
        rt::TextFormat format;
        format.font = "DejaVu Sans";
        format.size = 20;
        f->setDefaultTextFormat(format);
        f->setBoxSize(200, 40);
        stage->addChild(f);
        return f;
    }

    // Columns of the picture holding any ink.
    static int inkColumns(const rt::BitmapData& picture) {
        // The top byte of a pixel is its alpha, so a faint edge counts as ink as well. The loop
        // leaves a column at its first hit, which counts it once.
        int columns = 0;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (picture.getPixel32(x, y) >> 24) {
                    ++columns;
                    break;
                }
        return columns;
    }

    rt::StagePtr stage;
    rt::TextFieldPtr field;
};

TEST_F(TextFieldTest, DrawnOnceAndAgainOnlyWhenSomethingChanges) {
    field->setText("Go");
    field->prepareForDrawing();
    rt::BitmapDataPtr picture = field->bitmapData();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 200);
    // The number is saved, not just the pointer, because the field may draw into the same bitmap
    // again.
    auto version = picture->version();
    int goInk = inkColumns(*picture);
    EXPECT_GT(goInk, 0);

    field->prepareForDrawing();
    EXPECT_EQ(field->bitmapData()->version(), version);  // nothing changed: not redrawn

    field->setText("Go further");
    field->prepareForDrawing();
    EXPECT_GT(field->bitmapData()->version(), version);
    EXPECT_GT(inkColumns(*field->bitmapData()), goInk);
}

TEST_F(TextFieldTest, PictureFollowsTheScaleItIsShownAtAndKeepsItsBox) {
    field->setText("Map");
    auto parent = std::make_shared<rt::Sprite>();
    stage->addChild(parent);
    parent->addChild(field);
    parent->setScale(2);
    // The box of 200 x 40 shown at scale 2 needs a picture of 400 x 80, while the field's own
    // bounds stay in its own units.
    field->prepareForDrawing();
    EXPECT_EQ(field->pixelScale(), 2);
    EXPECT_EQ(field->bitmapData()->width(), 400);
    EXPECT_EQ(field->bitmapData()->height(), 80);
    EXPECT_EQ(field->ownBounds(), (rt::Rect{0, 0, 200, 40}));
    EXPECT_EQ(field->getBounds(stage.get()).width, 400);  // its size on the screen

    // The squeezed book area with the field's own scale undoing it: drawn 1:1.
    parent->setScaleX(0.5);
    parent->setScaleY(1);
    field->setScaleX(2);
    field->prepareForDrawing();
    // Across, 0.5 from the parent times 2 from the field is 1; down, both scales are 1.
    EXPECT_EQ(field->pixelScale(), 1);
    EXPECT_EQ(field->bitmapData()->width(), 200);
}

TEST_F(TextFieldTest, MarkupFollowsItsStyleSheetAndItsChanges) {
    auto sheet = std::make_shared<rt::StyleSheet>(rt::StyleSheet::parse(".big { font-size: 30 } .hide { display: none }"));
    field->setStyleSheet(sheet);
    field->setMultiline(true);
    field->setHtmlText("<span class=\"big\">Go</span><span class=\"hide\"> away</span>");
    // The text leaves out what the sheet hides, while htmlText returns the markup as it was set.
    EXPECT_EQ(field->text(), "Go");
    EXPECT_EQ(field->htmlText(), "<span class=\"big\">Go</span><span class=\"hide\"> away</span>");
    double big = field->textHeight();

    rt::TextStyle smaller = *sheet->getStyle(".big");
    smaller.set("font-size", "10");
    // The markup is not set again: the field has to notice the change in the shared sheet by
    // itself.
    sheet->setStyle(".big", smaller);
    // The size falls from 30 to 10, a third, so the height must end up well below half.
    EXPECT_LT(field->textHeight(), big * 0.5);

    field->setHtmlText("<b>unclosed");
    EXPECT_EQ(field->text(), "unclosed");
    EXPECT_FALSE(field->warnings().empty());
}

TEST_F(TextFieldTest, SingleLineFieldShowsBreaksAsSpaces) {
    field->setText("one\rtwo");
    EXPECT_EQ(field->numLines(), 1);
    // The text is not set again either, so the field must have kept the break it showed as a
    // space.
    field->setMultiline(true);
    EXPECT_EQ(field->numLines(), 2);
}

TEST_F(TextFieldTest, EditableFieldTakesTypingFromTheStageFocus) {
    field->setEditable(true);
    field->setMaxChars(6);
    int changes = 0;
    // Counts edits. Seven are expected at the end: "Ana", í, two BackSpaces, the space, "belle"
    // and Delete. Home, End and Left move the caret and do not count, nor does the text typed
    // without focus.
    field->addEventListener(rt::EventType::CHANGE, [&](rt::Event&) { ++changes; });

    stage->textInput("lost");  // no focus yet: nothing typed
    EXPECT_EQ(field->text(), "");

    stage->touchDown(10, 10);  // a touch on a selectable field focuses it
    stage->touchUp(10, 10);
    ASSERT_TRUE(field->hasFocus());
    // The field has a single line, so the newline arrives as a space.
    stage->textInput("Ana\n");
    stage->textInput("\xC3\xAD");  // í
    EXPECT_EQ(field->text(), "Ana \xC3\xAD");
    // The index counts characters: "Ana í" has five, though í takes two bytes in UTF-8. BackSpace
    // below removes both bytes together.
    EXPECT_EQ(field->caretIndex(), 5u);
    stage->keyDown("BackSpace");
    EXPECT_EQ(field->text(), "Ana ");
    stage->keyDown("BackSpace");
    stage->keyDown("Home");
    stage->textInput(" ");  // a leading space is the reader's to keep
    stage->keyDown("End");
    // Four characters are there already, so two of the five fit and the rest is dropped.
    stage->textInput("belle");
    EXPECT_EQ(field->text(), " Anabe");  // up to six characters
    // The caret moves in front of the last e, which Delete then removes.
    stage->keyDown("Left");
    stage->keyDown("Delete");
    EXPECT_EQ(field->text(), " Anab");
    EXPECT_EQ(changes, 7);
}

TEST_F(TextFieldTest, CaretIsDrawnOnlyWhileFocused) {
    field->setEditable(true);
    field->prepareForDrawing();
    // The field has no text, so any ink in this test can come from the caret alone.
    EXPECT_EQ(inkColumns(*field->bitmapData()), 0);
    stage->setFocus(field);
    field->prepareForDrawing();
    EXPECT_EQ(inkColumns(*field->bitmapData()), 1);  // the caret of an empty field
    // Losing the focus changes no text, yet the picture must be drawn again without the caret.
    stage->setFocus(nullptr);
    field->prepareForDrawing();
    EXPECT_EQ(inkColumns(*field->bitmapData()), 0);
}

TEST_F(TextFieldTest, LongInputScrollsToKeepTheCaretInTheBox) {
    field->setEditable(true);
    stage->setFocus(field);
    // Far narrower than the text typed below, so the start of the text has to scroll out at the
    // left.
    field->setBoxSize(60, 30);
    stage->textInput("a very long name indeed");
    field->prepareForDrawing();
    const auto& picture = *field->bitmapData();
    // The caret sits at the right end, in the box, drawn in the text colour.
    bool caretSeen = false;
    // Row 15 is the middle of the 30 px box; the columns run from 50 to 58, leaving out the last
    // one.
    for (int x = 50; x < 59; ++x)
        if (picture.getPixel32(x, 15) == 0xFF000000u) caretSeen = true;
    EXPECT_TRUE(caretSeen);
}

// Pixels of two screens that differ clearly in some channel.
int differing(const rt::BitmapData& a, const rt::BitmapData& b) {
    // Reads both screens at the same positions, so b must be at least as large as a.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            // Goes through blue, green and red and leaves alpha out. One channel more than 96
            // levels apart is enough, so small differences in edge smoothing pass, and the break
            // counts a pixel once.
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 96) {
                    ++n;
                    break;
                }
        }
    return n;
}

TEST_F(TextFieldTest, ScaledParentShowsTextAsSharpAsTextOfThatSize) {
    // Draws the same word at parentScale times fontSize. 1 x 48 and 2 x 24 should therefore give
    // nearly the same screen.
    auto screen = [&](double parentScale, double fontSize) {
        auto s = std::make_shared<rt::Stage>(300, 120);
        s->setBackgroundColor(0xFFFFFF);
        auto parent = std::make_shared<rt::Sprite>();
        parent->setScale(parentScale);
        s->addChild(parent);
        auto f = std::make_shared<rt::TextField>();
        rt::TextFormat format = field->defaultTextFormat();
        format.size = fontSize;
        f->setDefaultTextFormat(format);
        f->setBoxSize(280 / parentScale, 100 / parentScale);
        // The gutter is the field's own: the text starts at (12, 12) on both screens.
        double at = 12 / parentScale - rt::TextLayout::GUTTER;
        f->setPosition(at, at);
        f->setText("Wickham");
        parent->addChild(f);
        auto out = std::make_shared<rt::BitmapData>(300, 120, false, 0);
        rt::render::renderStage(*s, *out);
        return out;
    };
    auto direct = screen(1, 48);
    auto scaled = screen(2, 24);
    int ink = 0;
    // The text is dark on white, so a low blue value marks a pixel mostly covered by a letter.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x)
            if ((direct->getPixel32(x, y) & 0xFF) < 128) ++ink;
    // Makes the limit below mean something: with more than 500 ink pixels, a twentieth is at least
    // 25.
    ASSERT_GT(ink, 500);
    // Drawn at the screen's resolution, not enlarged from a small picture.
    EXPECT_LT(differing(*direct, *scaled), ink / 20);
}

}  // namespace

namespace {

TEST_F(TextFieldTest, PictureStaysBoundedForHugeBoxesAndScales) {
    struct Case {
        double boxWidth, boxHeight, parentScale;
    };
    // A huge box, a huge scale, a box without area and a parent scaled to nothing.
    const Case cases[] = {{1e9, 40, 1}, {200, 40, 1e6}, {0, 0, 1}, {200, 40, 0}};
    for (const auto& c : cases) {
        auto parent = std::make_shared<rt::Sprite>();
        stage->addChild(parent);
        parent->addChild(field);
        parent->setScale(c.parentScale);
        field->setBoxSize(c.boxWidth, c.boxHeight);
        field->setText("Wide");
        field->prepareForDrawing();
        // Even the empty box and the zero scale must leave a bitmap, since the next lines read it.
        ASSERT_TRUE(field->bitmapData());
        EXPECT_LE(field->bitmapData()->width(), 4096) << c.boxWidth << " x" << c.parentScale;
        EXPECT_LE(field->bitmapData()->height(), 4096) << c.boxWidth << " x" << c.parentScale;
        // Stays above zero even when the parent's scale is 0.
        EXPECT_GT(field->pixelScale(), 0);
    }
}

}  // namespace

TEST_F(TextFieldTest, PreparedStepByStepIsThePictureDrawnAtOnce) {
    auto atOnce = addField();
    // The second text goes through the steps again when a picture exists already.
    for (const char* text : {"Go", "Go further"}) {
        SCOPED_TRACE(text);
        field->setText(text);
        atOnce->setText(text);
        atOnce->prepareForDrawing();
        // The field has no bitmap before its first drawing, and 0 stands for its version then.
        const auto before = field->bitmapData() ? field->bitmapData()->version() : 0;
        EXPECT_TRUE(field->prepareStepForDrawing());  // the layout
        EXPECT_EQ(field->bitmapData() ? field->bitmapData()->version() : 0, before) << "drawn with the layout";
        EXPECT_TRUE(field->prepareStepForDrawing());  // the picture
        // A third call finds nothing left to do, which is how a caller knows the field is ready.
        EXPECT_FALSE(field->prepareStepForDrawing());
        ASSERT_TRUE(field->bitmapData());
        const rt::BitmapData& a = *field->bitmapData();
        const rt::BitmapData& b = *atOnce->bitmapData();
        // Sizes are compared first, because the pixel comparison reads as many pixels from b as a
        // has.
        ASSERT_EQ(a.width(), b.width());
        ASSERT_EQ(a.height(), b.height());
        EXPECT_TRUE(std::equal(a.data(), a.data() + std::size_t(a.width()) * a.height(), b.data()));
    }
}
