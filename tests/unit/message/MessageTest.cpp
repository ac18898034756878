// The message overlay's life on the bundled book's animations: when it reports, what
// it writes, how it holds the strips and the tilt watcher, and how a second message or
// a forced hide cuts one short.
#include <gtest/gtest.h>

#include "MessageWorld.h"

namespace {

using gwtest::MessageWorld;
using orv::Message;
using Texts = std::vector<std::string>;

constexpr int kFps = 30;

TEST(Message, SelectionHintReportsAtOnceAndGoesSixSecondsAfterItArrives) {
    MessageWorld w;
    w.message().show(Message::INFO_SELECTION, 1, 5);
    EXPECT_EQ(w.texts(), Texts{"InfoSelection"});
    EXPECT_FALSE(w.pager().enabledSensorPages);

    ASSERT_TRUE(w.untilShown());
    const std::uint64_t arrived = w.frame();
    const auto anime = w.message().anime;
    EXPECT_EQ(anime->parent(), &w.stage());
    EXPECT_EQ(w.stage().getChildIndex(anime.get()), w.stage().numChildren() - 1);
    EXPECT_TRUE(w.device().locked());

    // Full width, drawn proportions, the bottom edge where the reference page puts it.
    const double bottom = MessageWorld::H * anime->naturalHeight() / Message::REFERENCE_HEIGHT;
    EXPECT_DOUBLE_EQ(anime->scaleX() * anime->naturalWidth(), MessageWorld::W);
    EXPECT_NEAR(anime->y() + anime->scaleY() * anime->naturalHeight(), bottom, 1e-9);
    EXPECT_NEAR(anime->scaleY() / anime->scaleX(), anime->naturalWidth() * 1.775 / Message::REFERENCE_HEIGHT, 1e-9);

    // Played in and held, the strips deaf to touches the whole time.
    w.frames(4 * kFps);
    EXPECT_EQ(anime->clip("Anime")->currentFrame(), Message::ENTRANCE_LAST_FRAME);
    EXPECT_FALSE(anime->clip("Anime")->isPlaying());
    EXPECT_EQ(anime->clip("Anime.Anime")->currentFrame(), Message::SELECTION_LAST_FRAME);
    EXPECT_FALSE(anime->clip("Anime.Anime")->isPlaying());
    const double restingY = anime->y();
    w.touchForwardStrip();
    EXPECT_TRUE(w.sheetEvents.empty());

    // Slides down by a screen height over the last second, the watcher locked throughout.
    w.frames(5 * kFps / 4 + 5);  // 5.25 s after arrival: part way down
    EXPECT_GT(anime->y(), restingY);
    EXPECT_LT(anime->y(), restingY + MessageWorld::H);
    EXPECT_TRUE(w.device().locked());

    w.untilReport();
    ASSERT_EQ(w.texts(), (Texts{"InfoSelection", "hided"}));
    EXPECT_NEAR(static_cast<double>(w.reports[1].frame - arrived), 6.0 * kFps, 1.0);
    EXPECT_DOUBLE_EQ(anime->y(), restingY + MessageWorld::H);
    EXPECT_FALSE(w.device().locked());
    EXPECT_FALSE(w.message().messageLoaded);
    EXPECT_EQ(anime->parent(), nullptr);
    EXPECT_TRUE(w.pager().enabledSensorPages);
    w.touchForwardStrip();
    EXPECT_EQ(w.sheetEvents, Texts{"SHEETSENSOR_TOUCH"});
}

struct Language {
    const char* code;
    Texts death;
    const char* hint;
};

TEST(Message, WritesTheTextsOfItsTypeAndLeavesEmptyOnesAsDrawn) {
    const Language languages[] = {
        {"en", {"YOU LOST!", "Tilt the device to go back", "Map"}, "You must select an option"},
        {"es", {"¡TE HAN ELIMINADO!", "Gira el dispositivo para volver atrás", "Mapa"}, "Debes seleccionar una opción"},
    };
    for (const Language& l : languages) {
        SCOPED_TRACE(l.code);
        MessageWorld w(l.code);
        w.message().show(Message::INFO_DEATH, 1, 3);
        ASSERT_TRUE(w.untilShown());
        EXPECT_EQ((Texts{w.text(0), w.text(1), w.text(2)}), l.death);
        w.untilReport();

        w.message().show(Message::INFO_SELECTION, 1, 5);
        ASSERT_TRUE(w.untilShown());
        EXPECT_EQ((Texts{w.text(0), w.text(1), w.text(2)}), (Texts{l.hint, "▼", "▼"}));
        EXPECT_EQ(w.message().textos[1], "");
    }
}

TEST(Message, DeathMessageLoadsAfterItsDelayAndRunsItsActionBeforeItReportsGone) {
    MessageWorld w;
    std::size_t reportsWhenActionRan = 99;
    w.message().show(Message::INFO_DEATH, 1, 3, 3, [&] { reportsWhenActionRan = w.reports.size(); });
    EXPECT_TRUE(w.reports.empty());
    EXPECT_TRUE(w.pager().messageModeOn);
    const std::uint64_t shown = w.frame();
    w.untilReport();
    ASSERT_EQ(w.texts(), Texts{"InfoDeath"});
    EXPECT_NEAR(static_cast<double>(w.reports[0].frame - shown), 3.0 * kFps, 1.0);
    EXPECT_FALSE(w.pager().messageModeOn);  // the load report ends the message mode...
    EXPECT_FALSE(w.pager().enabledSensorPages);  // ...but the strips stay away

    ASSERT_TRUE(w.untilShown());
    const std::uint64_t arrived = w.frame();
    w.untilReport();
    ASSERT_EQ(w.texts(), (Texts{"InfoDeath", "hided"}));
    EXPECT_NEAR(static_cast<double>(w.reports[1].frame - arrived), 4.0 * kFps, 1.0);
    EXPECT_EQ(reportsWhenActionRan, 1u);
    EXPECT_FALSE(w.device().locked());
}

TEST(Message, ASecondMessageEndsTheShownOneAtOnceWithoutItsAction) {
    MessageWorld w;
    int oldAction = 0, newAction = 0;
    w.message().show(Message::INFO_DEATH, 1, 3, 0, [&] { ++oldAction; });
    ASSERT_TRUE(w.untilShown());
    const auto old = w.message().anime;

    w.message().show(Message::INFO_SELECTION, 1, 5, 0, [&] { ++newAction; });
    EXPECT_EQ(w.texts(), (Texts{"InfoDeath", "hided", "InfoSelection"}));
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_FALSE(w.pager().enabledSensorPages);  // the new message keeps the strips away

    ASSERT_TRUE(w.untilShown());
    EXPECT_NE(w.message().anime, old);
    w.untilReport();
    EXPECT_EQ(w.texts(), (Texts{"InfoDeath", "hided", "InfoSelection", "hided"}));
    EXPECT_EQ(oldAction, 0);
    EXPECT_EQ(newAction, 1);
    EXPECT_FALSE(w.device().locked());
}

TEST(Message, ASecondMessageDropsOneStillWaitingToLoad) {
    struct Case {
        const char* what;
        double firstDelay;
    };
    for (const Case c : {Case{"waiting for its delay", 3}, Case{"on its way", 0}}) {
        SCOPED_TRACE(c.what);
        MessageWorld w;
        int firstAction = 0;
        w.message().show(Message::INFO_DEATH, 1, 3, c.firstDelay, [&] { ++firstAction; });
        w.reports.clear();
        w.message().show(Message::INFO_SELECTION, 1, 1);
        ASSERT_TRUE(w.untilShown());
        EXPECT_EQ(w.text(0), "You must select an option");
        w.frames(5 * kFps);
        EXPECT_EQ(w.texts(), (Texts{"InfoSelection", "hided"}));
        EXPECT_EQ(w.stage().numChildren(), 2);  // the page and the sheet: no death band came late
        EXPECT_EQ(firstAction, 0);
    }
}

TEST(Message, AForcedHideReportsGoneAtOnceAndRunsNoAction) {
    MessageWorld w;
    int action = 0;
    w.message().hide(true);  // nothing shown: gone all the same
    EXPECT_EQ(w.texts(), Texts{"hided"});

    w.message().show(Message::INFO_DEATH, 1, 3, 0, [&] { ++action; });
    ASSERT_TRUE(w.untilShown());
    const auto anime = w.message().anime;
    const double y = anime->y();
    w.message().hide(true);
    EXPECT_EQ(w.texts(), (Texts{"hided", "InfoDeath", "hided"}));
    w.frames(6 * kFps);
    EXPECT_EQ(w.texts().size(), 3u);
    EXPECT_EQ(action, 0);
    EXPECT_DOUBLE_EQ(anime->y(), y);  // its slide never started
}

TEST(Message, AMissingAnimationEndsTheMessageAtOnceSoNothingWaitsForIt) {
    for (double delayToLoad : {0.0, 2.0}) {
        MessageWorld w;
        int action = 0;
        testing::internal::CaptureStderr();
        w.message().show("InfoNowhere", 1, 1, delayToLoad, [&] { ++action; });
        w.frames(static_cast<int>(delayToLoad * kFps) + 1);
        const std::string said = testing::internal::GetCapturedStderr();
        // The load is reported as usual, then the message is gone as if it had slid away:
        // the shell's cue to give the strips back.
        EXPECT_EQ(w.texts(), (Texts{"InfoNowhere", Message::HIDED})) << delayToLoad;
        EXPECT_EQ(action, 1) << delayToLoad;
        EXPECT_FALSE(w.message().messageLoaded);
        EXPECT_FALSE(w.device().locked());
        EXPECT_NE(said.find("InfoNowhere"), std::string::npos) << "one line names the file: " << said;
        w.frames(5 * kFps);
        EXPECT_EQ(w.texts().size(), 2u) << "nothing more comes";
    }
}

TEST(Message, NothingItScheduledRunsAfterItIsGone) {
    {
        MessageWorld w;  // a load still waiting for its delay
        w.message().show(Message::INFO_DEATH, 1, 3, 2);
        w.dropMessage();
        w.frames(3 * kFps);
        EXPECT_TRUE(w.reports.empty());
    }
    {
        MessageWorld w;  // an animation on its way
        w.message().show(Message::INFO_DEATH, 1, 3);
        w.dropMessage();
        w.frames(kFps);
        EXPECT_EQ(w.stage().numChildren(), 2);  // the page and the sheet only
    }
    {
        MessageWorld w;  // a slide-out scheduled
        int action = 0;
        w.message().show(Message::INFO_DEATH, 1, 1, 0, [&] { ++action; });
        ASSERT_TRUE(w.untilShown());
        w.dropMessage();
        EXPECT_EQ(w.stage().numChildren(), 2);
        w.frames(3 * kFps);
        EXPECT_EQ(action, 0);
        EXPECT_EQ(w.texts(), Texts{"InfoDeath"});
    }
}

}  // namespace
