/*
 * Checks the two ways pictures reach the book: one at a time through FileUtils::getImage, whose
 * result arrives when the async queue is drained, and together through PageCommonAssets::init,
 * whose results are there when it returns. The fixture installs a queue of its own, so nothing is
 * delivered until a test calls settle(). Failures are checked through captured stderr, where each
 * bad file must take exactly one line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "StateFixture.h"
#include "orv/FileUtils.h"
#include "orv/PageCommonAssets.h"
#include "runtime/async/AsyncQueue.h"

namespace {

using orv::PageCommonAssets;

// The fixture book, and a queue of our own that the test drains by hand.
struct AssetFixture : ::testing::Test {
    gwtest::StateFolders f;
    rt::AsyncQueue queue;
    AssetFixture() {
        rt::setFolders({GW_FIXTURES_DIR "/state/book", f.folders.privateData, f.folders.documents});
        rt::setAsyncQueue(&queue);
        queue.setFrameDelay(1);
    }
    // The app-wide pointer is cleared here because the queue is a member and is destroyed right
    // after this body.
    ~AssetFixture() override { rt::setAsyncQueue(nullptr); }
    void settle() {
        // Nine drains with rising frame numbers, more than the frame delay of 1 calls for.
        for (std::uint64_t frame = 1; frame < 10; ++frame) queue.drain(frame);
    }
};

TEST_F(AssetFixture, PicturesArriveOnTheMainThreadWithTheirLoader) {
    int calls = 0;
    orv::LoaderPtr kept;
    auto loader = orv::FileUtils::getImage("assets/common/backA512.png",
                                           [&](const rt::DisplayObjectPtr& content, const orv::LoaderPtr& l) {
                                               ++calls;
                                               kept = l;
                                               EXPECT_EQ(content, l->content);
                                           });
    // Nothing has been drained yet, so the loader comes back empty and is filled later.
    EXPECT_FALSE(loader->loaded());
    settle();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(kept, loader);
    ASSERT_TRUE(loader->bitmapData);
    EXPECT_EQ(loader->bitmapData->width(), 4);
    EXPECT_EQ(loader->bitmapData->getPixel32(3, 1), 0xFFC80A14u);
    loader->unload();
    EXPECT_FALSE(loader->loaded());
}

TEST_F(AssetFixture, AnUnloadedOrDroppedLoaderIsNotDelivered) {
    int calls = 0;
    auto count = [&](const rt::DisplayObjectPtr&, const orv::LoaderPtr&) { ++calls; };
    auto unloaded = orv::FileUtils::getImage("assets/common/backA512.png", count);
    unloaded->unload();
    // The returned pointer is dropped at the end of the statement, which is enough to cancel the
    // delivery. Callers who want the picture must hold on to the loader.
    orv::FileUtils::getImage("assets/common/backA512.png", count);  // nobody keeps it
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(unloaded->loaded());
}

TEST_F(AssetFixture, ADamagedPictureIsOneLineAndNoDelivery) {
    int calls = 0;
    testing::internal::CaptureStderr();
    // The loader is kept in a variable so that the missing delivery can only come from the damaged
    // file, not from a dropped loader.
    auto loader = orv::FileUtils::getImage("assets/common/frame512.png",
                                           [&](const rt::DisplayObjectPtr&, const orv::LoaderPtr&) { ++calls; });
    settle();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("frame512.png: cannot decode"), std::string::npos) << log;
}

TEST_F(AssetFixture, SharedPicturesDecodeOnceAndEachMissingFileIsOneLine) {
    testing::internal::CaptureStderr();
    // init returns the number of files it could not use. Of 33 pictures 2 are good, which leaves
    // 31, and 4 missing fonts make 35.
    int problems = PageCommonAssets::init();
    std::string log = testing::internal::GetCapturedStderr();

    // The fixture holds two good pictures, a damaged one and no fonts.
    EXPECT_EQ(problems, 33 - 2 + 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), problems) << log;
    for (const char* named : {"MapBackPathLow.jpg", "img_promo.jpg", "Loading.png", "MapLeftAndRightLow.png",
                              "frame512.png: cannot decode", "LinLibertine_R.otf", "DancingScript-Regular.otf"})
        EXPECT_NE(log.find(named), std::string::npos) << named;
    EXPECT_EQ(log.find("backA512.png"), std::string::npos);

    ASSERT_TRUE(PageCommonAssets::BackA512);
    EXPECT_EQ(PageCommonAssets::BackA512->width(), 4);
    ASSERT_EQ(PageCommonAssets::MapBook.size(), 2u);
    // A height of 5 shows that this is a real picture and not the dot that stands in for a missing
    // one.
    EXPECT_EQ(PageCommonAssets::MapBook[1]->height(), 5);
    // A missing one is a transparent dot, never null.
    ASSERT_TRUE(PageCommonAssets::BackPath);
    EXPECT_EQ(PageCommonAssets::BackPath->width(), 1);
    EXPECT_EQ(PageCommonAssets::BackPath->getPixel32(0, 0), 0u);
    // init leaves the sound slots empty, and they do not count as problems.
    for (const auto& slot : PageCommonAssets::FlipSounds) EXPECT_FALSE(slot);
    EXPECT_FALSE(PageCommonAssets::rascarSound);
}

TEST(SharedAssets, TheBookFontsRegister) {
    gwtest::StateFolders f;
    rt::setFolders({GW_SOURCE_DIR "/book", f.folders.privateData, f.folders.documents});
    for (const char* file : PageCommonAssets::fontFiles())
        if (!rt::fileExists(rt::folders().install / PageCommonAssets::FONT_FOLDER / file))
            GTEST_SKIP() << "the book has no " << file << " yet";
    testing::internal::CaptureStderr();
    // The returned count is ignored because it also covers pictures; the check below looks for the
    // font names alone.
    PageCommonAssets::init();
    std::string log = testing::internal::GetCapturedStderr();
    for (const char* file : PageCommonAssets::fontFiles()) EXPECT_EQ(log.find(file), std::string::npos) << log;
}

}  // namespace
