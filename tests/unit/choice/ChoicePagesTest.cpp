// Each of the ten forks in a running book, on a tablet's screen: wider than the pages
// are drawn for, so the book area is squeezed.
#include <gtest/gtest.h>

#include <cmath>

#include "ForkWorld.h"
#include "pages/objects/ObjectPages.h"
#include "orv/Content.h"
#include "orv/PageCommonAssets.h"

namespace {

using orv::PageCommonAssets;

// One row of expected layout for each fork. The tops are percentages of the page height, so on the
// 1600 high screen page 4's texts at 78.5 start at y 1256.
struct Fork {
    int page;
    double ornamentTop;  // percent of the page height; < 0: no ornament
    double textsTop;
    bool dark;  // white ornament and covers of the dark background
    std::size_t layers;
};

constexpr Fork kForks[] = {
    {4, 68.5, 78.5, false, 3},  {10, 71.75, 81.75, false, 3}, {17, -1, 75.5, false, 3}, {27, 73.5, 81.5, false, 3},
    {36, 73.5, 81.5, false, 3}, {40, 73.5, 81.5, false, 3},   {65, 71.5, 79.5, true, 2}, {66, 73.5, 81.5, true, 3},
    {77, 73.5, 81.5, false, 2}, {86, 73.5, 81.5, false, 2},
};

TEST(ChoicePages, EachForkLaysOutItsOptionsCoversAndOrnament) {
    gwtest::ForkWorld w(1200, 1600);
    const double H = w.height(), s = w.shell().appContainerScaleX;
    // Makes sure this screen really squeezes the book area. At a scale near 1 the proportion check
    // at the end of the loop would pass even for an ornament that ignored the squeeze.
    ASSERT_LT(s, 0.8);
    for (const Fork& fork : kForks) {
        SCOPED_TRACE("page " + std::to_string(fork.page));
        // One world serves all the forks: each load replaces the page that the row before left in
        // the first slot.
        orv::Page& page = w.loadInFirstSlot(fork.page);
        ASSERT_NE(page.selection, nullptr);
        const orv::SelectionBinary& widget = *page.selection;
        EXPECT_TRUE(page.isSelection);
        EXPECT_EQ(page.layers.size(), fork.layers);
        EXPECT_EQ(page.defaultPageNum, -1);
        const auto& ways = w.shell().pathInfo->paths[static_cast<std::size_t>(fork.page)];
        // The order counts as well as the values, left way first and then right. On fork 4 that is
        // 5 and 6.
        EXPECT_EQ((std::vector<int>{widget.defaultPageNum[0], widget.defaultPageNum[1]}), ways);

        const std::string id = std::to_string(fork.page);
        EXPECT_EQ(widget.leftText()->htmlText(), w.shell().bookContent->getParagraph(id, "1"));
        EXPECT_EQ(widget.rightText()->htmlText(), w.shell().bookContent->getParagraph(id, "2"));
        // Two empty strings would also satisfy the comparisons above, so the left text must really
        // hold something.
        EXPECT_FALSE(widget.leftText()->htmlText().empty());
        EXPECT_NEAR(widget.leftText()->y() / H * 100, fork.textsTop, 1e-9);
        EXPECT_NEAR(widget.rightText()->y() / H * 100, fork.textsTop, 1e-9);

        const auto& back = fork.dark ? PageCommonAssets::BackC512LR : PageCommonAssets::BackA512LR;
        EXPECT_EQ(widget.leftCover()->bitmapData(), back);
        EXPECT_EQ(widget.rightCover()->bitmapData(), back);

        if (fork.ornamentTop < 0) {
            EXPECT_EQ(widget.cenefa(), nullptr);
            EXPECT_EQ(widget.container->numChildren(), 4);
            // The remaining checks all read the ornament, so a fork without one ends here.
            continue;
        }
        ASSERT_NE(widget.cenefa(), nullptr);
        const rt::BitmapPtr& cenefa = widget.cenefa();
        EXPECT_EQ(cenefa->bitmapData(), fork.dark ? PageCommonAssets::SelectionBinaryDecorationWhite
                                                  : PageCommonAssets::SelectionBinaryDecoration);
        EXPECT_NEAR(cenefa->y() / H * 100, fork.ornamentTop, 1e-9);
        // The ornament has to be the last child, in front of the covers and texts, so a cover that
        // fades in does not hide it.
        EXPECT_EQ(widget.container->getChildIndex(cenefa.get()), widget.container->numChildren() - 1);
        // Across the page, and in its picture's proportions on the squeezed screen.
        EXPECT_NEAR(cenefa->width(), w.width(), 1e-9);
        // Bounds in stage coordinates include the squeeze, unlike the widget's own width and
        // height. The ratio on screen must equal that of the bitmap's pixels.
        const rt::Rect onScreen = cenefa->getBounds(&w.stage());
        EXPECT_NEAR(onScreen.width / onScreen.height, double(cenefa->bitmapData()->width()) / cenefa->bitmapData()->height(),
                    1e-6);
    }
}

TEST(ChoicePages, TheFrameAndTheTextBoxLetEveryTapThroughToTheOptions) {
    gwtest::ForkWorld w(1200, 1600);
    for (const Fork& fork : kForks) {
        SCOPED_TRACE("page " + std::to_string(fork.page));
        orv::Page& page = w.loadInFirstSlot(fork.page);
        for (int side = 0; side < 2; ++side) {
            const double x = w.width() * (side ? 0.7 : 0.3);
            // The points are x 360 and 840 at y 1440, below the top of every fork's texts. The hit
            // must be the sensor itself, so a text box or frame that took the tap would fail.
            const rt::DisplayObject* hit = w.stage().hitTarget(x, w.height() * 0.9);
            EXPECT_EQ(hit, side ? page.selection->rightSensor().get() : page.selection->leftSensor().get());
        }
        // Above the band the page takes no taps of its own, but for page 17's picture
        // and page 65's radio, whose knobs are turned there.
        const rt::DisplayObject* above = w.stage().hitTarget(w.width() * 0.3, w.height() * 0.5);
        // The cast is null for every page but the radio page, so the type picks the branch and no
        // page number is needed.
        const auto* radioPage = dynamic_cast<const pages::Page065*>(&page);
        if (fork.page == 17) {
            EXPECT_TRUE(above && page.layers[0]->contains(above));
        } else if (radioPage) {
            EXPECT_TRUE(above && radioPage->anime && radioPage->anime->contains(above));
        } else {
            // Nothing hit is fine, and so is an object outside the page's container; only
            // something of the page itself would fail.
            EXPECT_TRUE(above == nullptr || !page.container->contains(above));
        }
    }
}

}  // namespace
