// Every page built on the animation machinery finds in the book what its code declares:
// its clip, each child it drives with the frames it plays to, and its snapshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "pages/IllustratedPageTable.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/files/Files.h"
#include "runtime/render/Image.h"

namespace {

namespace fs = std::filesystem;
const fs::path kBook = fs::path(GW_SOURCE_DIR) / "book";

TEST(BookIllustrations, EveryDeclaredClipHoldsItsChildrenAndFrames) {
    // An empty table would let the loop below pass without checking a single page.
    ASSERT_FALSE(pages::illustratedPageTable().empty());
    for (const auto& entry : pages::illustratedPageTable()) {
        const pages::IllustrationAssets& assets = *entry.assets;
        SCOPED_TRACE("page " + std::to_string(entry.pageNum));
        // A still page must not ship its clip but must name a snapshot; the clip checks below are
        // then skipped.
        if (!assets.animated) {
            EXPECT_FALSE(fs::exists(kBook / (assets.animationPath() + rt::kClipExtension)))
                << "a still page's clip is only its drawing board";
            EXPECT_FALSE(assets.snapshotPaths().empty()) << "a still page shows its snapshot";
            continue;
        }
        const fs::path clip = kBook / (assets.animationPath() + rt::kClipExtension);
        // A failed ASSERT leaves the whole test, not just this page, so later pages go unchecked
        // until the clip is there.
        ASSERT_TRUE(fs::is_regular_file(clip)) << clip << " is missing";
        rt::ClipDocument doc;
        ASSERT_NO_THROW(doc = rt::readClip(rt::readFile(clip))) << clip;
        EXPECT_EQ(doc.width, 1239) << "page animations are drawn for the 1239 x 2200 stage";
        EXPECT_EQ(doc.height, 2200);
        // Each problem becomes a failure of its own without stopping, so one run lists everything
        // the clip lacks.
        for (const std::string& problem : pages::missingInClip(doc, assets)) ADD_FAILURE() << problem;
        // Sounds placed on its frames play from the book too.
        for (const rt::Symbol& symbol : doc.symbols) {
            const rt::TimelineSymbol* timeline = symbol.timeline();
            // A symbol without a timeline has no frames to carry sounds.
            if (!timeline) continue;
            for (const rt::FrameSound& sound : timeline->sounds) {
                // The sound's path is used as it stands, from the book folder, while the clip's
                // path above needs its extension added.
                const fs::path file = kBook / sound.path;
                EXPECT_TRUE(fs::is_regular_file(file)) << clip << ": " << symbol.name << " plays " << file
                                                       << ", which is missing";
            }
        }
    }
}

TEST(BookIllustrations, EverySnapshotIsAPictureOfTheSnapshotSize) {
    for (const auto& entry : pages::illustratedPageTable()) {
        for (const std::string& path : entry.assets->snapshotPaths()) {
            const fs::path file = kBook / path;
            ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
            // Declared outside the macro, whose statement has its own scope, so that the size
            // checks can use it.
            rt::BitmapDataPtr picture;
            ASSERT_NO_THROW(picture = rt::render::decodeImage(rt::readFile(file))) << file;
            EXPECT_EQ(picture->width(), 512) << file;
            // 512 by 909 keeps the proportions of the 1239 x 2200 stage: 512 * 2200 / 1239 is
            // about 909.1.
            EXPECT_EQ(picture->height(), 909) << file;
        }
    }
}

}  // namespace
