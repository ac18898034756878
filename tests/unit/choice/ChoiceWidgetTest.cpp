// The two-way choice on fork 4 of a running book, driven by taps on the screen.
#include <gtest/gtest.h>

#include "ForkWorld.h"
#include "runtime/tween/Tweener.h"

namespace {

using gwtest::ForkWorld;
constexpr const char* kSound = orv::SelectionBinary::SELECTION_SOUND;

// The middle of an option's half of the band, clear of both turning strips.
void tapOption(ForkWorld& w, bool right, double heightPercent = 85) {
    w.tap(w.width() * (right ? 0.7 : 0.3), w.height() * heightPercent / 100);
}

// The way chosen on fork 4, where the next turn leads, and how much of each option shows.
void expectChosen(ForkWorld& w, int way, double leftCoverAlpha, double rightCoverAlpha) {
    const orv::SelectionBinary& widget = w.widget(4);
    EXPECT_EQ(w.page(4).defaultPageNum, way);
    EXPECT_EQ(w.shell().pathInfo->nextPageNumToGo, way);
    EXPECT_DOUBLE_EQ(widget.leftCover()->alpha(), leftCoverAlpha);
    EXPECT_DOUBLE_EQ(widget.rightCover()->alpha(), rightCoverAlpha);
}

TEST(ChoiceWidget, TappingLeftThenRightLeavesTheRightWayChosenAndTurnsToIt) {
    ForkWorld w;
    orv::Page& page = w.page(4);
    orv::SelectionBinary& widget = *page.selection;
    ASSERT_EQ(page.defaultPageNum, -1);

    // On the ornament's height: the ornament lets the tap through to the option.
    const double ornamentMiddle = (widget.cenefa()->y() + widget.cenefa()->height() / 2) / w.height() * 100;
    tapOption(w, false, ornamentMiddle);
    w.seconds(1.1);
    EXPECT_EQ(w.plays(kSound), 1);
    expectChosen(w, 5, 0, 1);

    tapOption(w, true);
    w.seconds(1.1);
    EXPECT_EQ(w.plays(kSound), 2);
    expectChosen(w, 6, 1, 0);

    // A finger from the forward strip, let go left of the middle.
    w.stage().touchDown(w.width() - 10, w.height() / 2.0);
    w.stage().touchUp(100, w.height() / 2.0);
    w.settle();
    EXPECT_EQ(w.shell().pathInfo->currentPageNum, 6);
}

TEST(ChoiceWidget, ASecondTapOnTheChosenSideNeitherSoundsNorRestartsTheFade) {
    ForkWorld w;
    orv::SelectionBinary& widget = w.widget(4);
    tapOption(w, false);
    w.seconds(0.5);
    tapOption(w, false);
    EXPECT_EQ(w.plays(kSound), 1);
    // The first fade ends on time, one second after the first tap.
    w.seconds(0.5);
    EXPECT_DOUBLE_EQ(widget.rightCover()->alpha(), 1);
    EXPECT_FALSE(rt::tweens().isTweening(widget.rightCover().get()));
}

TEST(ChoiceWidget, EveryStartOfTheForkClearsItsChoice) {
    ForkWorld w;
    orv::Page& page = w.page(4);
    orv::SelectionBinary& widget = *page.selection;
    tapOption(w, true);
    w.settle();
    ASSERT_EQ(page.defaultPageNum, 6);

    page.playPage(false);
    page.playPage(true);
    EXPECT_EQ(page.defaultPageNum, -1);
    w.seconds(1.1);
    EXPECT_DOUBLE_EQ(widget.leftCover()->alpha(), 0);
    EXPECT_DOUBLE_EQ(widget.rightCover()->alpha(), 0);
    EXPECT_EQ(w.plays(kSound), 1);
}

TEST(ChoiceWidget, SelectWhenPageMarksTheWayAtOnceWithoutSoundOrANewNextPage) {
    ForkWorld w;
    orv::Page& page = w.page(4);
    orv::SelectionBinary& widget = *page.selection;
    tapOption(w, true);
    w.seconds(0.3);  // the left cover is still fading in

    widget.selectWhenPage(5);
    EXPECT_EQ(page.defaultPageNum, 5);
    EXPECT_DOUBLE_EQ(widget.leftCover()->alpha(), 0);
    w.seconds(1);
    EXPECT_DOUBLE_EQ(widget.leftCover()->alpha(), 0);   // the earlier fade does not come back
    EXPECT_DOUBLE_EQ(widget.rightCover()->alpha(), 0);  // left as it was
    EXPECT_EQ(w.shell().pathInfo->nextPageNumToGo, 6);  // the caller recomputes it
    EXPECT_EQ(w.plays(kSound), 1);

    widget.selectWhenPage(6);
    EXPECT_EQ(page.defaultPageNum, 6);
    widget.selectWhenPage(7);
    EXPECT_EQ(page.defaultPageNum, -1);
}

// Pixels that read as ink on the parchment.
int inkIn(const rt::BitmapData& shot, const rt::Rect& box) {
    int ink = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            const std::uint32_t p = shot.getPixel32(x, y);
            const int luma = (299 * int((p >> 16) & 255) + 587 * int((p >> 8) & 255) + 114 * int(p & 255)) / 1000;
            if (luma < 100) ++ink;
        }
    }
    return ink;
}

class ChoiceCoverProbe : public ::testing::TestWithParam<std::pair<int, int>> {};

// Choosing the right way hides the left option under its cover and leaves every stroke
// of the right option in view, on phones and on a tablet, where the book area is squeezed.
TEST_P(ChoiceCoverProbe, TheCoverHidesTheOtherOptionOnceFaded) {
    ForkWorld w(GetParam().first, GetParam().second);
    orv::SelectionBinary& widget = w.widget(4);
    // The option boxes on screen, above the frame's lower edge.
    auto boxOf = [&](const rt::TextFieldPtr& text) {
        rt::Rect r = text->getBounds(&w.stage());
        r.height = std::min(r.height, w.height() * 0.95 - r.y);
        return r;
    };
    const rt::Rect left = boxOf(widget.leftText()), right = boxOf(widget.rightText());

    widget.leftText()->setVisible(false);
    const int leftPaper = inkIn(w.screen(), left);
    widget.leftText()->setVisible(true);
    const rt::BitmapData before = w.screen();
    const int leftInk = inkIn(before, left), rightInk = inkIn(before, right);
    ASSERT_GT(leftInk, leftPaper + 200) << "the left option is not drawn";

    tapOption(w, true);
    w.seconds(1.1);
    const rt::BitmapData after = w.screen();
    EXPECT_LE(inkIn(after, left), leftPaper + leftInk / 50) << "the left option still shows";
    EXPECT_EQ(inkIn(after, right), rightInk);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, ChoiceCoverProbe,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1200, 1600}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
