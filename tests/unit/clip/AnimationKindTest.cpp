// FileUtils' animation kind: the clip of an asset path arrives with its loader, and
// releasing the loader stops what is inside.
#include <gtest/gtest.h>

#include "RecordingSounds.h"
#include "orv/FileUtils.h"
#include "runtime/async/AsyncQueue.h"
#include "runtime/clip/ClipTicker.h"
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "support/TempDir.h"

namespace {

// Drives FileUtils' animation requests against a temporary book folder and a queue of the
// fixture's own, so a finished load is delivered when a test lets frames pass. The constructor
// points the runtime's folders and queue at these members and writes one good clip and one damaged
// one. Each test then asks for an asset path, calls frames() to deliver and play the result, and
// looks at the clip, its sounds or the log. The folders and the queue are settings shared by the
// whole process, so the destructor puts both back.
struct AnimationKind : ::testing::Test {
    gwtest::TempDir dir;
    rt::AsyncQueue queue;
    cliptest::RecordingSounds sounds{GW_FIXTURES_DIR "/sound"};
    std::uint64_t frame = 0;

    AnimationKind() {
        rt::setFolders(rt::desktopFolders(dir / "book", dir / "data"));
        rt::setAsyncQueue(&queue);
        // With a delay of one, a load started now is delivered by the next drain, which leaves
        // room to check the state before delivery.
        queue.setFrameDelay(1);
        auto sample = rt::readFile(GW_FIXTURES_DIR "/clips/sample.clip");
        rt::writeFile(dir / "book/assets/movieclips/Anime_Page008.clip", sample);
        // Cut to 100 bytes, the file still exists, so the request is accepted and the failure
        // shows up only in decoding.
        sample.resize(100);
        rt::writeFile(dir / "book/assets/movieclips/Broken.clip", sample);
    }
    ~AnimationKind() override {
        // The queue member is destroyed after this body has run, so the runtime must let go of its
        // address here.
        rt::setAsyncQueue(nullptr);
        rt::setFolders({});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Draining comes before advancing, so a clip delivered in this step also plays its
            // first frame in it: frames(1) leaves a new clip on frame 1, and nine more bring it to
            // 10.
            queue.drain(++frame);
            rt::advanceClips();
        }
    }
};

TEST_F(AnimationKind, GetFileReturnsTheHandleAtOnceAndDeliversTheClipLater) {
    rt::DisplayObjectPtr got;
    orv::LoaderPtr gotLoader;
    auto result = orv::FileUtils::getFile("assets/movieclips/Anime_Page008", orv::FileUtils::ANIMATION,
                                          [&](const rt::DisplayObjectPtr& c, const orv::LoaderPtr& l) {
                                              got = c;
                                              gotLoader = l;
                                          });
    auto loader = std::get<orv::LoaderPtr>(result);
    EXPECT_FALSE(loader->loaded());
    frames(1);
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(got);
    ASSERT_TRUE(clip);
    EXPECT_EQ(gotLoader, loader);
    EXPECT_EQ(clip->currentFrame(), 1);
    frames(9);
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_TRUE(sounds.of("assets/sounds/ritmico.mp3").at(0)->active());
    auto layer = rt::make<rt::Sprite>();
    layer->addChild(clip);
    loader->unload();  // as a page does when it stops
    EXPECT_FALSE(sounds.of("assets/sounds/ritmico.mp3").at(0)->active());
    frames(5);
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_EQ(clip->parent(), layer.get());  // stays drawn until the page removes it
}

TEST_F(AnimationKind, MissingDamagedAndAbandonedAnimations) {
    int calls = 0;
    auto count = [&](const rt::DisplayObjectPtr&, const orv::LoaderPtr&) { ++calls; };
    // A missing file is thrown by the request itself, before any loader is returned, while a
    // damaged one is accepted here and reported later in the log.
    try {
        orv::FileUtils::getAnimation("assets/movieclips/Missing", count);
        ADD_FAILURE() << "a missing animation was not reported";
    } catch (const rt::FileError& e) {
        EXPECT_EQ(e.path().filename(), "Missing.clip");
    }
    // The capture spans both requests and the frames after them, since the decoding error is
    // written to stderr in between.
    testing::internal::CaptureStderr();
    auto broken = orv::FileUtils::getAnimation("assets/movieclips/Broken", count);
    orv::FileUtils::getAnimation("assets/movieclips/Anime_Page008", count);  // nobody keeps it
    // Counted before the queue is drained, so a root added by a late delivery would show as a
    // difference.
    std::size_t roots = rt::activeClipRoots();
    frames(2);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, 0);
    EXPECT_NE(log.find("Broken.clip: cannot decode: byte"), std::string::npos) << log;
    EXPECT_EQ(rt::activeClipRoots(), roots);  // the abandoned one is not left playing
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(AnimationKind, APictureLoadsAsAOneFrameClipOfItsOwnSize) {
    // The request for this file names its extension, while the clip requests above leave it out
    // and get .clip added.
    rt::writeFile(dir / "book/assets/movieclips/Still_Snapshot.png", rt::readFile(GW_FIXTURES_DIR "/image/green6x4.png"));
    rt::MovieClipPtr clip;
    auto loader = orv::FileUtils::getAnimation("assets/movieclips/Still_Snapshot.png",
                                               [&](const rt::DisplayObjectPtr& c, const orv::LoaderPtr&) {
                                                   clip = std::dynamic_pointer_cast<rt::MovieClip>(c);
                                               });
    frames(2);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->totalFrames(), 1);
    EXPECT_EQ(clip->naturalWidth(), 6);
    EXPECT_EQ(clip->naturalHeight(), 4);
    auto layer = rt::make<rt::Sprite>();
    layer->addChild(clip);
    // Measured in the parent's coordinates, so any scale put on the clip would show as a size
    // other than 6 by 4.
    const rt::Rect bounds = clip->getBounds(layer.get());
    EXPECT_EQ(bounds.width, 6);
    EXPECT_EQ(bounds.height, 4);
    loader->unload();
    EXPECT_TRUE(clip->unloaded());
}

}  // namespace
