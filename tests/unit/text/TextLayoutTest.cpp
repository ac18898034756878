/*
 * Checks the registering of fonts and TextLayout, which breaks styled text into lines, places and
 * measures them, and draws them into a buffer of pixels. Some tests compare numbers, such as
 * caretRect, linesBounds and textHeight; others render into a Picture and look at which pixels
 * were touched. Registered fonts are shared by the whole process, and one test expects exactly the
 * two families of this suite, so no other font may have been registered before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/text/Fonts.h"
#include "runtime/text/TextLayout.h"

namespace {

// A free font of a Debian package the project installs, standing in for the book's.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A second family lets a test tell which font was drawn.
const std::string kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rt::registerFontFile(kSans);
        rt::registerFontFile(kMono);
    }

    static rt::TextFormat format(const std::string& font, double size) {
        rt::TextFormat f;
        f.font = font;
        f.size = size;
        return f;
    }
};

// A buffer to draw into that starts fully transparent, so whatever has alpha afterwards was drawn.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> pixels;
    // The cast comes before the multiplication, so the number of pixels is worked out in size_t
    // and not in int.
    Picture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, 0) {}
    // The view borrows the pixels and must not outlive the Picture. Its last member is the length
    // of a row in bytes, four for each pixel.
    rt::PixelView view() { return {pixels.data(), width, height, width * 4}; }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    // Bounding box of pixels with any coverage.
    rt::Rect ink() const {
        // The box starts inside out, so the first inked pixel sets all four edges; x1 still at -1
        // means that none was found.
        int x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) >> 24) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        // Both edges are inclusive, hence the + 1: a single pixel has width 1. No ink gives an
        // empty rectangle.
        return x1 < 0 ? rt::Rect{} : rt::Rect{double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
    }
};

// Lays the text out with wrapping in unscaled units and makes the buffer larger by the scale. Box
// and scale go to render separately, so drawing at 2 does not change where lines break.
Picture draw(const rt::StyledText& text, double boxWidth, double boxHeight, double scale = 1) {
    rt::TextLayout layout(text, boxWidth, true);
    Picture p(int(boxWidth * scale), int(boxHeight * scale));
    rt::TextDecor decor;
    decor.boxWidth = boxWidth;
    decor.boxHeight = boxHeight;
    layout.render(p.view(), scale, decor);
    return p;
}

TEST_F(TextLayoutTest, FontFilesRegisterTheirFamiliesAndBadFilesAreRefused) {
    auto families = rt::registeredFontFamilies();
    EXPECT_EQ(families, (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono"}));
    EXPECT_EQ(rt::registerFontFile(kSans), std::vector<std::string>{"DejaVu Sans"});  // again: no change
    EXPECT_EQ(rt::registeredFontFamilies(), families);

    // A file that does not exist is reported by the same exception type as one that is no font.
    EXPECT_THROW(rt::registerFontFile("/nonexistent/vijaya.ttf"), rt::FontError);
    auto junk = std::filesystem::temp_directory_path() / "gloamwick_not_a_font.ttf";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the font is read.
    std::ofstream(junk) << "this is not a font";
    try {
        rt::registerFontFile(junk.string());
        ADD_FAILURE() << "junk accepted as a font";
    } catch (const rt::FontError& e) {
        // Searched for and not compared whole, since the temporary folder's path comes before the
        // file name.
        EXPECT_NE(std::string(e.what()).find("gloamwick_not_a_font.ttf: not a TrueType or OpenType font"),
                  std::string::npos);
    }
    std::filesystem::remove(junk);
}

TEST_F(TextLayoutTest, GlyphIsDrawnInTheRegisteredFontInItsColour) {
    auto f = format("DejaVu Sans", 60);
    f.color = 0xFF0000;
    Picture p = draw(rt::plainStyledText("I", f), 80, 80);
    // The stem of a capital I: opaque red where it is fully covered, clear beside it.
    rt::Rect ink = p.ink();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height, 40);
    EXPECT_LT(ink.width, 12);
    // The middle of the ink lies within the stem, away from its smoothed edges.
    int cx = int(ink.x + ink.width / 2), cy = int(ink.y + ink.height / 2);
    EXPECT_EQ(p.at(cx, cy), 0xFFFF0000u);
    // The ink is less than 12 px wide, so 20 px to the right of its middle lies outside the
    // letter.
    EXPECT_EQ(p.at(cx + 20, cy), 0u);

    // The same letter in the other registered family is drawn differently.
    Picture mono = draw(rt::plainStyledText("I", format("DejaVu Sans Mono", 60)), 80, 80);
    EXPECT_NE(mono.ink(), ink);
}

TEST_F(TextLayoutTest, FontsNotRegisteredAreNeverTakenFromTheSystem) {
    // DejaVu Serif is installed on the machine but not registered: a registered face stands in.
    Picture serif = draw(rt::plainStyledText("Serif g", format("DejaVu Serif", 30)), 200, 50);
    Picture sans = draw(rt::plainStyledText("Serif g", format("DejaVu Sans", 30)), 200, 50);
    Picture mono = draw(rt::plainStyledText("Serif g", format("DejaVu Sans Mono", 30)), 200, 50);
    // Which of the two registered faces stands in is left open; the drawing must equal one of them
    // exactly.
    EXPECT_TRUE(serif.pixels == sans.pixels || serif.pixels == mono.pixels);
}

TEST_F(TextLayoutTest, WordWrapKeepsLinesInsideTheBox) {
    auto text = rt::plainStyledText("The lead character of this story is you", format("DejaVu Sans", 20));
    rt::TextLayout wrapped(text, 150, true);
    rt::TextLayout unwrapped(text, 150, false);
    EXPECT_GT(wrapped.numLines(), 2);
    // The usable width is the box less a gutter on each side.
    EXPECT_LE(wrapped.textWidth(), 150 - 2 * rt::TextLayout::GUTTER);
    EXPECT_EQ(unwrapped.numLines(), 1);
    EXPECT_GT(unwrapped.textWidth(), 150);
    // All lines share one format, so the wrapped height is the height of one line times their
    // number.
    EXPECT_NEAR(wrapped.textHeight(), unwrapped.textHeight() * wrapped.numLines(), 1);

    // A word longer than the line breaks inside itself rather than running out.
    rt::TextLayout longWord(rt::plainStyledText("Aaaaaaaaaaaaaaaaaaaaaaaaaaa", format("DejaVu Sans", 20)), 100, true);
    EXPECT_GT(longWord.numLines(), 1);
    EXPECT_LE(longWord.textWidth(), 96);
}

TEST_F(TextLayoutTest, ParagraphPropertiesPlaceTheLines) {
    auto f = format("DejaVu Sans", 20);
    // Measured before a leading is set, as the unit for the heights further down.
    double oneLine = rt::TextLayout(rt::plainStyledText("Go", f), 300, true).textHeight();

    struct Case {
        rt::TextAlign align;
        double leftMargin, indent;
        double expectedX;  // of the caret before the first letter; w = the text's width
        bool fromRight, centred;
    };
    const double g = rt::TextLayout::GUTTER;
    // In the second case the margin of 10 and the indent of 15 add up to 25. The zeros in the last
    // two are not used, as those positions depend on the width of the text.
    const Case cases[] = {
        {rt::TextAlign::Left, 0, 0, g, false, false},
        {rt::TextAlign::Left, 10, 15, g + 25, false, false},
        {rt::TextAlign::Right, 0, 0, 0, true, false},
        {rt::TextAlign::Center, 0, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        auto pf = f;
        pf.align = c.align;
        pf.leftMargin = c.leftMargin;
        pf.indent = c.indent;
        for (bool wrap : {true, false}) {
            rt::TextLayout layout(rt::plainStyledText("Go", pf), 300, wrap);
            double w = layout.textWidth();
            // Right-aligned text ends a gutter before the box's edge. For centred text the two
            // gutters cancel out, leaving (300 - w) / 2.
            double expected = c.fromRight ? 300 - g - w : c.centred ? (300 - w) / 2 : c.expectedX;
            EXPECT_NEAR(layout.caretRect(0, 0).x, expected, 0.5) << int(c.align) << " wrap " << wrap;
        }
    }

    // Paragraphs stack, each followed by its leading.
    f.leading = 7;
    rt::TextLayout three(rt::plainStyledText("a\rb\rc", f), 300, true);
    EXPECT_EQ(three.numLines(), 3);
    // Three lines but two leadings: the one after the last line is not part of the height.
    EXPECT_NEAR(three.textHeight(), 3 * oneLine + 2 * 7, 0.5);
    EXPECT_NEAR(three.caretRect(2, 0).y, g + 2 * (oneLine + 7), 0.5);
}

TEST_F(TextLayoutTest, ParagraphSpacesSetParagraphsApartButNotTheBoxEdges) {
    auto f = format("DejaVu Sans", 20);
    const double oneLine = rt::TextLayout(rt::plainStyledText("Go", f), 300, true).textHeight();
    const double g = rt::TextLayout::GUTTER;
    auto paragraphs = [&](double before, double after) {
        rt::StyledText text = rt::plainStyledText("a\rb\rc", f);
        // Sets both spaces on all paragraphs, the first and the last too, so the checks below show
        // that nothing is added at the outer edges.
        for (auto& p : text.paragraphs) p.format.spaceBefore = before, p.format.spaceAfter = after;
        return text;
    };
    struct Case {
        double before, after, gap;  // between two paragraphs: the larger space, not the sum
    };
    // With 12 after one paragraph's 9 the gap is 12, not 21. A negative space counts as none.
    for (const Case& c : {Case{0, 0, 0}, Case{12, 0, 12}, Case{0, 9, 9}, Case{12, 9, 12}, Case{-5, 0, 0}}) {
        rt::TextLayout layout(paragraphs(c.before, c.after), 300, true);
        EXPECT_NEAR(layout.caretRect(0, 0).y, g, 0.5) << c.before;  // nothing above the first
        EXPECT_NEAR(layout.caretRect(1, 0).y, g + oneLine + c.gap, 0.5) << c.before << " " << c.after;
        EXPECT_NEAR(layout.textHeight(), 3 * oneLine + 2 * c.gap, 0.5) << c.before << " " << c.after;
        const rt::Rect lines = layout.linesBounds();
        EXPECT_NEAR(lines.y, g, 0.5);
        EXPECT_NEAR(lines.height, layout.textHeight(), 0.5);
    }

    // The indent of a paragraph's first line shows in where its first letter starts.
    rt::StyledText text = rt::plainStyledText("Once\rThen", f);
    text.paragraphs[1].format.indent = 24;
    rt::TextLayout indented(text, 300, true);
    // The difference between the two starts takes the gutter out, leaving just the indent.
    EXPECT_NEAR(indented.caretRect(1, 0).x - indented.caretRect(0, 0).x, 24, 0.5);
}

TEST_F(TextLayoutTest, PaddingKeepsTheLinesInsideItAndNarrowsTheWrap) {
    auto text = rt::plainStyledText("The lead character of this story is you, and the night is long", format("DejaVu Sans", 20));
    rt::TextLayout plain(text, 240, true);
    // The padding is given as left, top and right: 30, 16 and 40, as the checks below use them.
    rt::TextLayout padded(text, 240, true, {30, 16, 40});
    const double g = rt::TextLayout::GUTTER;
    const rt::Rect lines = padded.linesBounds();
    EXPECT_GE(lines.x, 30 + g - 0.5);
    EXPECT_LE(lines.right(), 240 - 40 - g + 0.5);
    EXPECT_NEAR(lines.y, 16 + g, 0.5);
    // The padding takes 70 of the 240 px, so the same text needs more lines.
    EXPECT_GT(padded.numLines(), plain.numLines());
    EXPECT_NEAR(padded.textHeight(), lines.height, 0.5);  // the padding is not text
    EXPECT_NEAR(padded.caretRect(0, 0).x, 30 + g, 0.5);

    // What is drawn lies where the lines are said to lie.
    rt::TextDecor decor;
    decor.boxWidth = 240;
    decor.boxHeight = 300;
    Picture p(240, 300);
    padded.render(p.view(), 1, decor);
    const rt::Rect ink = p.ink();
    // One pixel of slack, because smoothed edges can reach past the measured lines.
    EXPECT_GE(ink.x, lines.x - 1);
    EXPECT_LE(ink.right(), lines.right() + 1);
    EXPECT_GE(ink.y, lines.y - 1);
    EXPECT_LE(ink.bottom(), lines.bottom() + 1);

    // Padding past the box's width leaves a line a pixel wide, not a negative one.
    rt::TextLayout squeezed(text, 100, true, {80, 0, 80});
    EXPECT_GT(squeezed.numLines(), 1);
    // Negative padding counts as zero, so the lines lie where they do without any.
    rt::TextLayout negative(text, 240, true, {-30, -10, -5});
    EXPECT_EQ(negative.linesBounds(), plain.linesBounds());
}

TEST_F(TextLayoutTest, DrawingAtTwiceTheScaleGivesTheSameTextTwiceAsLarge) {
    auto text = rt::plainStyledText("Map", format("DejaVu Sans", 24));
    rt::Rect one = draw(text, 100, 40, 1).ink();
    rt::Rect two = draw(text, 100, 40, 2).ink();
    // Ink is measured in whole pixels, and doubling the small picture doubles its rounding too,
    // hence the 2 px allowed.
    EXPECT_NEAR(two.x, one.x * 2, 2);
    EXPECT_NEAR(two.y, one.y * 2, 2);
    EXPECT_NEAR(two.width, one.width * 2, 2);
    EXPECT_NEAR(two.height, one.height * 2, 2);
}

TEST_F(TextLayoutTest, NothingToLayOutGivesEmptyMetrics) {
    // Has no paragraph at all, unlike plainStyledText of an empty string, which has one empty
    // paragraph.
    rt::StyledText none;
    rt::TextLayout layout(none, 100, true);
    EXPECT_EQ(layout.textWidth(), 0);
    EXPECT_EQ(layout.textHeight(), 0);
    EXPECT_EQ(layout.numLines(), 0);
    EXPECT_TRUE(layout.linesBounds().isEmpty());
    Picture p(10, 10);
    layout.render(p.view(), 1, {});
    EXPECT_TRUE(p.ink().isEmpty());
}

}  // namespace

// At scale 1 the lines are drawn as they were measured, not shaped again for the
// surface: the same pixels as a drawing that measures them again (a hair off 1), and
// as a fresh layout's, whatever scale the layout was drawn at before.
TEST_F(TextLayoutTest, AtScaleOneTheLinesDrawnAsMeasuredAreTheLinesMeasuredForTheSurface) {
    auto text = rt::plainStyledText("Bog-light, wick and willow: where the road drowns.", format("DejaVu Sans", 19));
    // Takes the layout by reference, so that drawings in a row act on the same object and anything
    // it keeps from one could affect the next.
    auto drawn = [&](rt::TextLayout& layout, double scale) {
        Picture p(160, 120);
        rt::TextDecor decor;
        decor.boxWidth = 160;
        decor.boxHeight = 120;
        layout.render(p.view(), scale, decor);
        return p;
    };
    rt::TextLayout layout(text, 160, true);
    // The factor differs from 1 as a double, which avoids the route for scale 1, but is far too
    // small to move a pixel.
    const Picture measuredAgain = drawn(layout, 1 + 1e-12);
    // Two blank pictures would also be equal, so the reference must show some ink.
    EXPECT_FALSE(measuredAgain.ink().isEmpty());
    for (double before : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(before);
        // The picture is thrown away; the call is there for what it may leave behind in the
        // layout.
        drawn(layout, before);
        // Compares all pixels exactly, with no tolerance.
        EXPECT_TRUE(drawn(layout, 1).pixels == measuredAgain.pixels);
        rt::TextLayout fresh(text, 160, true);
        EXPECT_TRUE(drawn(fresh, 1).pixels == measuredAgain.pixels);
    }
}
