// Playback of the sample clip: playheads, frame callbacks, children, labels.
#include "ClipTestSupport.h"
#include "runtime/text/TextField.h"

namespace {

using cliptest::SampleClip;
using rt::MovieClip;

// The lambda captures nothing and works on the clip handed to it, so a stopper fits whichever clip
// it is set on and holds no reference to it.
auto stopper() {
    return [](MovieClip& c) { c.stop(); };
}

TEST_F(SampleClip, StopsAtNHaltsTheChildOnN) {
    auto door = child("Anime.Anime");
    door->setFrameCallback(7, stopper());
    // The first display frame shows frame 1 without stepping past it, so the door reaches 7 on the
    // seventh and the other three leave it there.
    frames(10);
    EXPECT_EQ(door->currentFrame(), 7);
    EXPECT_FALSE(door->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 10);  // its parents play on
    EXPECT_EQ(child("Anime")->currentFrame(), 10);
}

TEST_F(SampleClip, AChildPlayedFromTwoRunsToItsEndWrapsAndHaltsOnOne) {
    auto door = child("Anime.Anime");
    int shownOne = 0;
    // The stop comes before anything has been shown. A stopped clip still has its frame 1 shown on
    // the first display frame, which is why shownOne is 1 after three frames and not 0.
    door->stop();
    door->setFrameCallback(1, [&](MovieClip& c) {
        ++shownOne;
        c.stop();
    });
    frames(3);
    EXPECT_EQ(door->currentFrame(), 1);
    EXPECT_EQ(shownOne, 1);
    // The goto puts the door on 2 at once, so 18 display frames bring it to 2 + 18 = 20. The next
    // one wraps to 1, where the callback halts it, and ten more change neither the frame nor the
    // count.
    door->gotoAndPlay(2);
    frames(18);
    EXPECT_EQ(door->currentFrame(), 20);  // the last frame
    EXPECT_TRUE(door->isPlaying());
    frames(1);
    EXPECT_EQ(door->currentFrame(), 1);
    EXPECT_FALSE(door->isPlaying());
    EXPECT_EQ(shownOne, 2);
    frames(10);
    EXPECT_EQ(door->currentFrame(), 1);
    EXPECT_EQ(shownOne, 2);
}

TEST_F(SampleClip, NestedPlayheadsAreIndependentOfTheirParents) {
    auto actor = child("Anime");
    auto door = child("Anime.Anime");
    auto lamp = child("Anime.Lamp");
    clip->stop();
    actor->stop();
    // Five display frames are one showing of frame 1 and four steps, so the door ends on 5
    // although both clips above it are stopped.
    frames(5);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(actor->currentFrame(), 1);
    EXPECT_EQ(door->currentFrame(), 5);
    EXPECT_EQ(lamp->currentFrame(), 1);  // 4 frames: 1 2 3 4 1
    door->stop();
    clip->play();
    frames(3);
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_EQ(door->currentFrame(), 5);
    EXPECT_EQ(lamp->currentFrame(), 4);
    clip->gotoAndStop(30);  // moving the parent's playhead leaves the children's alone
    EXPECT_EQ(door->currentFrame(), 5);
    EXPECT_EQ(child("Anime").get(), actor.get());
}

TEST_F(SampleClip, FrameOneCallbacksRunOnTheFirstDisplayOfEveryNewCopy) {
    for (int copy = 0; copy < 2; ++copy) {
        auto fresh = MovieClip::createRoot(cliptest::sampleLibrary());
        int root = 0, door = 0;
        fresh->setFrameCallback(1, [&](MovieClip&) { ++root; });
        auto d = fresh->clip("Anime.Anime");
        d->stop();  // wired stopped, as pages do
        d->setFrameCallback(1, [&](MovieClip&) { ++door; });
        EXPECT_EQ(root + door, 0) << "nothing is shown before the first display frame";
        // The call names no clip, yet it drives this copy as well as the fixture's own.
        frames(1);
        EXPECT_EQ(root, 1) << "copy " << copy;
        EXPECT_EQ(door, 1) << "copy " << copy;
        frames(5);
        EXPECT_EQ(door, 1);
    }
}

TEST_F(SampleClip, CallbacksRunEachTimeTheirFrameIsShown) {
    std::vector<int> seen;
    clip->setFrameCallback(5, [&](MovieClip& c) { seen.push_back(c.currentFrame()); });
    frames(125);  // shows frame 5 on display frames 5, 65 and 125
    EXPECT_EQ(seen.size(), 3u);
    // With 60 frames in a round, 125 display frames leave the clip on 125 - 120 = 5.
    clip->gotoAndStop(5);  // already there: nothing shown anew
    EXPECT_EQ(seen.size(), 3u);
    // Leaving for 9 first makes the next goto a real change of frame, so the callback on 5 has a
    // reason to run.
    clip->gotoAndStop(9);
    clip->gotoAndPlay(5);  // a goto shows its frame at once
    EXPECT_EQ(seen.size(), 4u);
    // A callback may replace itself.
    clip->setFrameCallback(6, [&](MovieClip& c) {
        seen.push_back(-6);
        // An empty callback takes the place of the one now running. Counted from frame 5, the 61
        // display frames show frame 6 on the first and again on the last, yet -6 is recorded once.
        c.setFrameCallback(6, {});
    });
    frames(61);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), -6), 1);
}

TEST_F(SampleClip, StopMarksInTheFileHaltThePlayhead) {
    auto once = child("Once");
    int three = 0;
    once->setFrameCallback(3, [&](MovieClip& c) {
        ++three;
        EXPECT_FALSE(c.isPlaying());  // the mark has halted it before the callback runs
    });
    frames(10);
    EXPECT_EQ(once->currentFrame(), 3);
    EXPECT_EQ(three, 1);
    // Playing from 1 again does not use the mark up: two steps lead to 3, where it halts the clip
    // and the callback runs a second time.
    once->gotoAndPlay(1);
    frames(5);
    EXPECT_EQ(once->currentFrame(), 3);
    EXPECT_EQ(three, 2);
}

TEST_F(SampleClip, ChildrenComeAndGoWithTheirFrames) {
    clip->gotoAndStop(49);
    EXPECT_FALSE(clip->find("Flash"));
    clip->gotoAndStop("flash");
    EXPECT_EQ(clip->currentFrame(), 50);
    EXPECT_EQ(clip->currentLabel(), "flash");
    auto first = clip->find("Flash");
    ASSERT_TRUE(first);
    clip->gotoAndStop(55);
    EXPECT_EQ(clip->find("Flash"), first);  // the same child all through its frames
    clip->gotoAndStop(56);
    EXPECT_FALSE(clip->find("Flash"));
    clip->gotoAndStop(52);
    EXPECT_NE(clip->find("Flash"), first);  // back again: a new one
    // An unknown label is reported by the return value and leaves the playhead where it was.
    EXPECT_FALSE(clip->gotoAndStop("nowhere"));
    EXPECT_EQ(clip->currentFrame(), 52);
}

TEST_F(SampleClip, KeyframesPlaceChildrenUntilCodeDoes) {
    auto moon = clip->find("Moon");
    clip->gotoAndStop(21);
    EXPECT_DOUBLE_EQ(moon->x(), 100);  // halfway from 20 (frame 1) to 180 (frame 41)
    EXPECT_DOUBLE_EQ(moon->y(), 20);
    auto lamp = clip->find("Anime.Lamp.Light");
    // The goto above moved only the root's playhead, so the lamp still begins at its own frame 1.
    frames(3);  // the lamp shows 1, 2, 3: dark on 3
    EXPECT_FALSE(lamp->visible());
    moon->setX(5);
    // The keyframes would put the moon at 20 + 160 * 29 / 40 = 136 on frame 30. Once code has set
    // x, they no longer do.
    clip->gotoAndStop(30);
    EXPECT_DOUBLE_EQ(moon->x(), 5);
}

TEST_F(SampleClip, StepsWrapAndPathsFindChildren) {
    clip->gotoAndStop(60);
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 60);
    // Single steps wrap round the ends, but a goto past the last frame is held to it.
    clip->gotoAndStop(500);
    EXPECT_EQ(clip->currentFrame(), 60);
    EXPECT_EQ(clip->totalFrames(), 60);
    EXPECT_TRUE(clip->find("Anime.Anime.Panel"));
    EXPECT_FALSE(clip->find("Anime.Nope.Panel"));
    EXPECT_FALSE(clip->find("Moon.Anything"));  // a picture holds no children
    EXPECT_FALSE(clip->clip("Moon"));           // and is not a clip
    auto label = clip->findAs<rt::TextField>("label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Hello");
    label->setText("Bye");
    EXPECT_EQ(label->text(), "Bye");
    EXPECT_EQ(clip->naturalWidth(), 240);
    EXPECT_EQ(clip->naturalHeight(), 360);
}

}  // namespace
