// The two scratch pages in a running book: what a stroke does to the screen, what
// leaving, coming back and unloading keep, and the one scratching sound they share.
#include <gtest/gtest.h>

#include "orv/PageCommonAssets.h"
#include "orv/SoundControl.h"
#include "pages/ScratchPage.h"
#include "unit/choice/ForkWorld.h"

namespace {

using pages::ScratchPage;

ScratchPage& scratchPage(gwtest::ForkWorld& w, int pageNum) {
    auto& page = dynamic_cast<ScratchPage&>(w.loadInFirstSlot(pageNum));
    EXPECT_NE(page.mask, nullptr) << "the front picture has arrived";
    return page;
}

void stroke(gwtest::ForkWorld& w, double x0, double y, double x1) {
    w.stage().touchDown(x0, y);
    for (int i = 1; i <= 8; ++i) w.stage().touchMove(x0 + (x1 - x0) * i / 8, y);
    w.stage().touchUp(x1, y);
}

TEST(ScratchPages, AStrokeShowsThePictureUnderneathAlongItsPathAndNowhereElse) {
    gwtest::ForkWorld w(540, 960);
    for (int pageNum : {44, 116}) {
        SCOPED_TRACE("page " + std::to_string(pageNum));
        ScratchPage& page = scratchPage(w, pageNum);
        ASSERT_NE(page.mask, nullptr);
        const rt::BitmapData before = w.screen();
        // Where the pictures differ most along the stroke, and a point well off it.
        stroke(w, 150, 650, 390);
        const rt::BitmapData after = w.screen();
        int changedOnPath = 0;
        for (int x = 160; x <= 380; x += 10) changedOnPath += before.getPixel32(x, 650) != after.getPixel32(x, 650);
        EXPECT_GE(changedOnPath, 15);
        // Off the stroke (its width is a seventh of the page, so 40 pixels either side here).
        for (int x = 160; x <= 380; x += 20) {
            EXPECT_EQ(before.getPixel32(x, 560), after.getPixel32(x, 560)) << x;
            EXPECT_EQ(before.getPixel32(x, 740), after.getPixel32(x, 740)) << x;
        }
        // The front picture shows nothing along the path: the screen there is what the
        // picture underneath alone would show.
        page.snapshotfront->setVisible(false);
        const rt::BitmapData underneath = w.screen();
        page.snapshotfront->setVisible(true);
        for (int x = 170; x <= 370; x += 20) EXPECT_EQ(after.getPixel32(x, 650), underneath.getPixel32(x, 650)) << x;
        EXPECT_NEAR(page.lineSize, 540.0 / 7, 1e-9);
    }
}

TEST(ScratchPages, ScratchesLastWhileLoadedAndATapAloneErasesNothing) {
    gwtest::ForkWorld w(540, 960);
    ScratchPage& page = scratchPage(w, 44);
    w.tap(270, 600);
    EXPECT_EQ(page.mask->scratchedFraction(), 0);
    EXPECT_FALSE(w.shell().soundcontrol->isPlaying(ScratchPage::RASCAR_CHANNEL));

    w.stage().touchDown(150, 650);
    EXPECT_TRUE(w.shell().soundcontrol->isPlaying(ScratchPage::RASCAR_CHANNEL));
    w.stage().touchMove(390, 650);
    w.stage().touchUp(390, 650);
    EXPECT_FALSE(w.shell().soundcontrol->isPlaying(ScratchPage::RASCAR_CHANNEL));
    const double scratched = page.mask->scratchedFraction();
    EXPECT_GT(scratched, 0.02);

    page.playPage(false);
    page.playPage(true);
    EXPECT_EQ(page.mask->scratchedFraction(), scratched);
    // Drawing is armed again.
    stroke(w, 150, 800, 390);
    EXPECT_GT(page.mask->scratchedFraction(), scratched);

    // Unloaded and loaded again: whole.
    ScratchPage& fresh = scratchPage(w, 44);
    EXPECT_EQ(fresh.mask->scratchedFraction(), 0);
}

TEST(ScratchPages, BothPagesPlayTheOneScratchingSoundKeptByTheFirst) {
    gwtest::ForkWorld w(540, 960);
    orv::PageCommonAssets::rascarSound = nullptr;
    scratchPage(w, 44);
    stroke(w, 150, 650, 390);
    const rt::SoundPtr kept = orv::PageCommonAssets::rascarSound;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->url(), ScratchPage::RASCAR_SOUND);
    stroke(w, 150, 650, 390);
    scratchPage(w, 116);
    w.stage().touchDown(150, 650);
    EXPECT_EQ(w.shell().soundcontrol->getSound(ScratchPage::RASCAR_CHANNEL), kept);
    EXPECT_EQ(orv::PageCommonAssets::rascarSound, kept);
    w.stage().touchUp(150, 650);
    EXPECT_EQ(w.plays(ScratchPage::RASCAR_SOUND), 3);
}

}  // namespace
