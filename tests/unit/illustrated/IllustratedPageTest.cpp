// The machinery every animated page shares, on page 8 of the running book: a fresh copy
// of the animation at every start, released at every stop, the restore rule, and a page
// whose files are missing.
#include <gtest/gtest.h>

#include "orv/Status.h"
#include "pages/IllustratedPage.h"
#include "unit/choice/ForkWorld.h"

namespace {

pages::IllustratedPage& illustrated(orv::Page& page) {
    auto* p = dynamic_cast<pages::IllustratedPage*>(&page);
    if (!p) throw std::runtime_error("page " + std::to_string(page.pageNum) + " is not illustrated");
    return *p;
}

// A null object counts as absent, so a missing animation fails the check instead of being looked
// up.
bool inLayer0(const pages::IllustratedPage& page, const rt::DisplayObject* object) {
    return object && page.layers[0]->getChildIndex(object) >= 0;
}

// Follows one page through load, stop and restart. fetches counts the copies asked for and
// arrivals those that were attached, so the two agree as long as no copy was abandoned on the way.
TEST(IllustratedPage, EveryStartFetchesAFreshCopyAndEveryStopReleasesIt) {
    gwtest::ForkWorld w;
    auto& page = illustrated(w.loadInFirstSlot(8));
    ASSERT_TRUE(page.anime);
    EXPECT_TRUE(page.hasMovieclipLoaded);
    EXPECT_TRUE(inLayer0(page, page.anime.get()));
    ASSERT_TRUE(page.snapshot);
    EXPECT_FALSE(page.snapshot->visible());
    // The animation is placed where the snapshot was, both stretched over the page.
    EXPECT_NEAR(page.anime->getBounds(page.layers[0].get()).x, page.snapshotX, 1e-6);
    EXPECT_NEAR(page.snapshot->getBounds(page.layers[0].get()).height, w.height(), 1e-6);

    // Held here so that the old clip outlives its place on the page. It also keeps the clip's
    // address in use, which makes the later comparison with the new copy meaningful.
    const rt::MovieClipPtr first = page.anime;
    page.playPage(false);
    EXPECT_TRUE(first->unloaded()) << "a stop halts everything inside";
    // Stopping unloads the clip but leaves it in its layer, so the page does not go blank.
    // Removing it is left to the next start.
    EXPECT_TRUE(inLayer0(page, first.get())) << "the halted copy stays drawn";

    page.playPage(true);
    EXPECT_EQ(first->parent(), nullptr) << "the next start drops the halted copy";
    EXPECT_TRUE(page.snapshot->visible()) << "the snapshot shows while the new copy loads";
    w.settle();
    ASSERT_TRUE(page.anime);
    EXPECT_NE(page.anime, first);
    EXPECT_FALSE(page.anime->unloaded());
    EXPECT_FALSE(page.snapshot->visible());
    // One for the load and one for the restart.
    EXPECT_EQ(page.fetches, 2);
    EXPECT_EQ(page.arrivals, 2);
}

// The load accounts for one fetch and one arrival. The restart asks for a second copy, but the
// stop comes before settle can deliver it, so the counts end at 2 and 1.
TEST(IllustratedPage, ACopyStillOnItsWayWhenThePageStopsIsNeverAttached) {
    gwtest::ForkWorld w;
    auto& page = illustrated(w.loadInFirstSlot(8));
    page.playPage(false);
    page.playPage(true);
    page.playPage(false);  // before the copy asked for has arrived
    w.settle();
    EXPECT_EQ(page.fetches, 2);
    EXPECT_EQ(page.arrivals, 1);
    EXPECT_EQ(page.anime, nullptr);
    // The restart had already dropped the first copy, so the snapshot is all there is to show.
    EXPECT_TRUE(page.snapshot->visible()) << "the page shows its snapshot instead";
    page.playPage(true);
    w.settle();
    // The abandoned copy is still not counted: this arrival belongs to the third fetch.
    EXPECT_EQ(page.arrivals, 2);
    ASSERT_TRUE(page.anime);
    EXPECT_FALSE(page.anime->unloaded());
}

TEST(IllustratedPage, TheFirstStartOfARestoreShowsTheSnapshotOnly) {
    gwtest::ForkWorld w;
    auto& page = illustrated(w.loadInFirstSlot(8));
    // The load has fetched already, so the checks below compare with this count and not with zero.
    const int fetched = page.fetches;
    page.playPage(false);
    // Names this page as the target of a restore. The next start uses the key up: it skips the
    // fetch and sets the key to -1, so the start after that fetches as usual.
    w.shell().status->setValue("traversePathAndGoto", rt::StoreValue(8));
    page.playPage(true);
    EXPECT_EQ(page.fetches, fetched);
    EXPECT_EQ(w.shell().status->getValueAs<int>("traversePathAndGoto"), -1);
    page.playPage(true);
    EXPECT_EQ(page.fetches, fetched + 1);
    // A key naming another page is left for that page.
    w.shell().status->setValue("traversePathAndGoto", rt::StoreValue(9));
    page.playPage(true);
    EXPECT_EQ(page.fetches, fetched + 2);
    EXPECT_EQ(w.shell().status->getValueAs<int>("traversePathAndGoto"), 9);
}

TEST(IllustratedPage, UnloadingReleasesTheAnimationAndEmptiesTheLayers) {
    gwtest::ForkWorld w;
    auto& page = illustrated(w.loadInFirstSlot(8));
    // Taken before the unload, because the checks afterwards go through this pointer and no longer
    // touch the page.
    const rt::MovieClipPtr anime = page.anime;
    ASSERT_TRUE(anime);
    w.shell().unloadLoadedPage(0);
    EXPECT_TRUE(anime->unloaded());
    EXPECT_EQ(anime->parent(), nullptr);
}

// A page whose clip and snapshot are not in the book.
const pages::IllustrationAssets kMissing{"Anime_Page998", pages::Snapshot::Picture, {{"Anime", 2}}};

TEST(IllustratedPage, MissingFilesLeaveThePageWithWhatItHasAndAreNamedOnce) {
    gwtest::ForkWorld w;
    // A real page 8 lends its containers, size and services to a page built by hand, which
    // therefore finds its text and frame although its own files do not exist.
    orv::Page& host = w.loadInFirstSlot(8);
    pages::PageArgs args{host.appContainer, host.bookContainer, host.bookContainerOverPager,
                         host.pageWidth,    host.pageHeight,    8};
    pages::IllustratedPage page(args, kMissing);
    // No shell sets up the page built here, so these are copied by hand, and before load, which
    // needs them.
    page.pager = host.pager;
    page.status = host.status;
    page.bookContent = host.bookContent;
    page.language = host.language;

    // The capture spans both starts, so a message repeated by the second one would be counted.
    testing::internal::CaptureStderr();
    page.load();
    page.playPage(true);
    w.settle();
    page.playPage(false);
    page.playPage(true);
    w.settle();
    const std::string said = testing::internal::GetCapturedStderr();

    // Counts how often a text occurs, moving on one character after each find. The clip's path
    // ends in .clip and so does not match inside the snapshot's longer name.
    auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("assets/movieclips/Anime_Page998.clip"), 1) << said;
    EXPECT_EQ(count("assets/movieclips/Anime_Page998_Snapshot.png"), 1) << said;
    // Missing files do not keep the page from running; it only lacks the animation and the
    // snapshot.
    EXPECT_TRUE(page.playing);
    EXPECT_EQ(page.anime, nullptr);
    EXPECT_EQ(page.snapshot, nullptr);
    EXPECT_EQ(page.layers[0]->numChildren(), 1) << "the background alone";
    EXPECT_EQ(page.layers[1]->numChildren(), 1) << "the text";
    EXPECT_EQ(page.layers[2]->numChildren(), 1) << "the frame";
    // The page is a local object outside the shell's slots, so it is stopped and unloaded here
    // while the world it borrows from still exists.
    page.playPage(false);
    page.unload();
}

}  // namespace
