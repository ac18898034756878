// How each illustrated page up to 41 differs from the plain member: its
// layers, its snapshot, its fit, and what its wiring does with language and stopping.
#include <gtest/gtest.h>

#include "orv/SoundControl.h"
#include "pages/IllustratedPage.h"
#include "unit/choice/ForkWorld.h"

namespace {

// Throws instead of returning null, so a page of the wrong kind ends the test with its number in
// the message.
pages::IllustratedPage& illustrated(orv::Page& page) {
    auto* p = dynamic_cast<pages::IllustratedPage*>(&page);
    if (!p) throw std::runtime_error("page " + std::to_string(page.pageNum) + " is not illustrated");
    return *p;
}

// What page.snapshot must hold: nothing, a Bitmap or a MovieClip.
enum class Still { None, Picture, Clip };

struct Member {
    int page;
    std::size_t layers;
    // An index into page.layers. It may be the top layer, which the text then shares with the
    // frame.
    std::size_t textLayer;  // where the text (or the fork's options) lies
    Still snapshot;
    bool fetchesOnEveryStart;  // hasMovieclipLoaded after a start
};

// Page 2 is the row without a snapshot and has its own branch in the test below. Page 41 is the
// one row that expects hasMovieclipLoaded to be false.
constexpr Member kMembers[] = {
    {1, 3, 1, Still::Picture, true},  {2, 2, 1, Still::None, true},    {3, 3, 2, Still::Picture, true},
    {8, 3, 2, Still::Picture, true},  {9, 3, 2, Still::Clip, true},    {17, 3, 1, Still::Picture, true},
    {21, 3, 2, Still::Picture, true}, {22, 3, 2, Still::Picture, true}, {28, 3, 1, Still::Picture, true},
    {29, 3, 2, Still::Picture, true}, {41, 3, 1, Still::Picture, false},
};

TEST(IllustratedMembers, EachPageHasItsLayersSnapshotAndFit) {
    gwtest::ForkWorld w;
    for (const Member& m : kMembers) {
        SCOPED_TRACE("page " + std::to_string(m.page));
        auto& page = illustrated(w.loadInFirstSlot(m.page));
        ASSERT_EQ(page.layers.size(), m.layers);
        EXPECT_EQ(page.hasMovieclipLoaded, m.fetchesOnEveryStart);
        ASSERT_TRUE(page.anime);
        // The frame is on top, over the text or the options.
        const rt::Sprite& top = *page.layers.back();
        ASSERT_GT(top.numChildren(), 0);
        EXPECT_EQ(top.getChildAt(top.numChildren() - 1)->name(), "FrameBook");
        if (m.page != 1) {  // page 1 has no text
            // On the top layer the frame already counts as one child, so text there needs a second
            // one. Page 3 has its text in layer 2 of 3 and must have more than one child; page 17
            // has it in layer 1, where a single child will do.
            EXPECT_GT(page.layers[m.textLayer]->numChildren(), m.textLayer == m.layers - 1 ? 1 : 0);
        }
        // Starts at 1 because layer 0 holds the animation. The layers above it must not take the
        // touches meant for it.
        for (std::size_t i = 1; i < page.layers.size(); ++i) EXPECT_FALSE(page.layers[i]->mouseEnabled());

        switch (m.snapshot) {
            case Still::None: EXPECT_EQ(page.snapshot, nullptr); break;
            case Still::Picture: EXPECT_TRUE(std::dynamic_pointer_cast<rt::Bitmap>(page.snapshot)); break;
            case Still::Clip: EXPECT_TRUE(std::dynamic_pointer_cast<rt::MovieClip>(page.snapshot)); break;
        }
        // The factor 2 - s makes up for the container's scale: with s = 0.8, page 2's picture is
        // 1.25 * 1.2 = 1.5 times the page.
        const double s = page.appContainerScaleX;
        if (m.page == 2) {
            // Larger than the page and shifted left, about its middle.
            EXPECT_NEAR(page.anime->scaleX() * page.anime->naturalWidth(), 1.25 * page.pageWidth * (2 - s), 1e-6);
            EXPECT_NEAR(page.anime->scaleY() * page.anime->naturalHeight(), 1.25 * page.pageHeight * (2 - s), 1e-6);
            EXPECT_LT(page.anime->x(), 0);
            // Page 2 has no snapshot, and the checks below dereference it.
            continue;
        }
        ASSERT_TRUE(page.snapshot);
        EXPECT_NEAR(page.anime->x(), page.snapshotX, 1e-9);
        EXPECT_NEAR(page.anime->y(), page.snapshotY, 1e-9);
        // Measured in layer 0's coordinates, so the snapshot's own scale is included, whether it
        // is a bitmap or a clip.
        const rt::Rect still = page.snapshot->getBounds(page.layers[0].get());
        EXPECT_NEAR(still.height, page.pageHeight, 1e-6);
        // Page 17 sits higher than the others by 7.5 % of the page height, which is 144 on a page
        // 1920 high.
        EXPECT_NEAR(page.snapshotY, m.page == 17 ? -0.075 * page.pageHeight : 0, 1e-6);
        EXPECT_NEAR(page.anime->scaleY() * page.anime->naturalHeight(), page.pageHeight, 1e-6);
    }
}

TEST(IllustratedMembers, TheFirstPageShowsTheWordsOfItsLanguage) {
    gwtest::ForkWorld w;
    auto& page = illustrated(w.loadInFirstSlot(1));
    // Both languages run on the same page object, so the second pass also shows that nothing of
    // the first one sticks.
    for (const char* language : {"es", "en"}) {
        SCOPED_TRACE(language);
        page.language = language;
        page.playPage(false);
        page.playPage(true);  // a fresh copy, wired in that language
        // The new copy arrives some time after the start; until then there is no animation to look
        // into.
        w.settle();
        ASSERT_TRUE(page.anime);
        const bool english = std::string(language) == "en";
        EXPECT_EQ(page.anime->find("en")->visible(), english);
        EXPECT_EQ(page.anime->find("NI_niebla.n1.n2.n3.psi_en")->visible(), english);
        EXPECT_EQ(page.anime->find("NI_niebla.n1.n2.n3.psi_es")->visible(), !english);
    }
}

TEST(IllustratedMembers, TheGatekeeperStopsWithHisSnapshotAndNothingOfHisAnimation) {
    gwtest::ForkWorld w;
    auto& page = illustrated(w.loadInFirstSlot(3));
    ASSERT_TRUE(page.anime);
    // Keeps the clip alive after the page lets go of it, so its parent and its unloaded state can
    // still be checked.
    const rt::MovieClipPtr copy = page.anime;
    w.stage().touchDown(540, 1300);
    w.seconds(0.5);
    // Shows that the touch did start the sound; otherwise the silence after the stop would prove
    // nothing.
    ASSERT_TRUE(w.shell().soundcontrol->isPlaying(orv::SoundControl::CHANNEL_EXTRASOUNDS0));
    page.playPage(false);
    EXPECT_FALSE(w.shell().soundcontrol->isPlaying(orv::SoundControl::CHANNEL_EXTRASOUNDS0));
    // Unlike page 8, which keeps its halted copy drawn, this page drops the copy at the stop and
    // shows the snapshot at once.
    EXPECT_EQ(page.anime, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(copy->unloaded());
    EXPECT_TRUE(page.snapshot->visible());
    // The thunder that was on its way never comes.
    w.stage().touchUp(540, 1300);
    // Long enough for a delayed effect to be heard if the stop had left it pending.
    w.seconds(2);
    EXPECT_EQ(w.plays("assets/sounds/effects/TrailerImpactI.mp3"), 0);
}

TEST(IllustratedMembers, TheKnockingUnderTheBoardsIsHeardThreeTimesOnceAVisit) {
    gwtest::ForkWorld w;
    auto& page = illustrated(w.loadInFirstSlot(22));
    const char* knock = "assets/sounds/effects/knock.mp3";
    w.tap(540, 1700);
    w.seconds(2);
    // plays counts from the start of the world, so the expected totals go 3, 3, 6.
    EXPECT_EQ(w.plays(knock), 3);
    w.tap(540, 1700);
    w.seconds(2);
    EXPECT_EQ(w.plays(knock), 3) << "the boards keep still for the rest of the visit";
    page.playPage(false);
    page.playPage(true);
    // The tap must wait for the new copy, as the boards belong to the animation.
    w.settle();
    w.tap(540, 1700);
    w.seconds(2);
    EXPECT_EQ(w.plays(knock), 6) << "a new visit knocks again";
}

}  // namespace
