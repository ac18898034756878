// The illustration fit and the check of a clip against what a page declares it needs.
#include <gtest/gtest.h>

#include "pages/IllustrationAssets.h"
#include "pages/IllustrationFit.h"

namespace {

using pages::Placement;

TEST(IllustrationFit, SizesSnapshotsAndAnimationsToThePage) {
    struct Case {
        // w0 and h0 are the picture's own size, refW and refH the size it is measured against.
        // Half the reference gives half the page: 619.5 of 1239 comes out 540 wide. The shift is
        // -(1 - s) / 2 of the fitted width: s = 0.8 gives a width of 1347.84 and x = -134.784, and
        // s = 1.1 gives 952.56 and x = 47.628.
        double w0, h0, refW, refH, s;
        Placement want;
    };
    const Case cases[] = {
        // On a screen of the book's proportions the fit is a plain stretch.
        {512, 909, 512, 909, 1, {0, 0, 1080, 1920}},
        {1239, 2200, 1239, 2200, 1, {0, 0, 1080, 1920}},
        {619.5, 1100, 1239, 2200, 1, {0, 0, 540, 960}},
        // Wider screen (s < 1): widened by (2 - s)(1 + 0.2(1 - s)), shifted left by half the excess share.
        {1239, 2200, 1239, 2200, 0.8, {-0.1 * 1080 * 1.2 * 1.04, 0, 1080 * 1.2 * 1.04, 1920}},
        // Narrower screen (s > 1): narrowed, shifted right.
        {512, 909, 512, 909, 1.1, {0.05 * 1080 * 0.9 * 0.98, 0, 1080 * 0.9 * 0.98, 1920}},
    };
    for (const Case& c : cases) {
        const Placement p = pages::illustrationFit(c.w0, c.h0, c.refW, c.refH, 1080, 1920, c.s);
        // Placed after the call, but before the checks whose failures it labels.
        SCOPED_TRACE("w0 " + std::to_string(c.w0) + " s " + std::to_string(c.s));
        EXPECT_NEAR(p.x, c.want.x, 1e-9);
        EXPECT_NEAR(p.y, c.want.y, 1e-9);
        EXPECT_NEAR(p.width, c.want.width, 1e-9);
        EXPECT_NEAR(p.height, c.want.height, 1e-9);
    }
}

TEST(IllustrationFit, WideFitOverflowsThePageAndStaysRoughlyCentred) {
    // At s = 1 the picture is 1.25 times the page, an overflow of 270 by 480. Only 270 / 3.25,
    // about 83, goes off the left side instead of half, and with y at 0 the whole extra height
    // goes off the bottom.
    const Placement one = pages::wideIllustrationFit(1239, 2200, 1080, 1920, 1);
    EXPECT_NEAR(one.width, 1350, 1e-9);
    EXPECT_NEAR(one.height, 2400, 1e-9);
    EXPECT_NEAR(one.x, -270 / 3.25, 1e-9);
    EXPECT_EQ(one.y, 0);
    // A page taller than 16:9 widens the picture as much as it is heightened, centred.
    const Placement tall = pages::illustrationFit(1239, 2200, 1239, 2200, 1080, 2400, 1);
    EXPECT_NEAR(tall.height, 2400, 1e-9);
    // The 9:16 shape is kept, so a height of 2400 gives a width of 1350 and an x of -135.
    EXPECT_NEAR(tall.width / tall.height, 1080.0 / 1920, 1e-9);
    EXPECT_NEAR(tall.x + tall.width / 2, 540, 1e-9);
    // With s = 0.8 the size grows by a further 1.2, to 1620 x 2880. The divisor grows with it, to
    // 3.9, so x is about -138.5.
    const Placement wide = pages::wideIllustrationFit(1239, 2200, 1080, 1920, 0.8);
    EXPECT_NEAR(wide.width, 1.25 * 1080 * 1.2, 1e-9);
    EXPECT_NEAR(wide.height, 1.25 * 1920 * 1.2, 1e-9);
    EXPECT_NEAR(wide.x, -(wide.width - 1080) / (3.25 * 1.2), 1e-9);
}

TEST(IllustrationAssets, SnapshotPathsFollowTheClipName) {
    pages::IllustrationAssets a{"Anime_Page008", pages::Snapshot::Picture, {}};
    EXPECT_EQ(a.animationPath(), "assets/movieclips/Anime_Page008");
    EXPECT_EQ(a.snapshotPath("es"), "assets/movieclips/Anime_Page008_Snapshot.png");
    // The paths are worked out from the snapshot kind at each call, so changing the field on the
    // same object is enough. A plain picture ignores the language.
    a.snapshot = pages::Snapshot::PerLanguage;
    EXPECT_EQ(a.snapshotPath("es"), "assets/movieclips/Anime_Page008_Snapshot_es.png");
    // The order counts in this comparison: English comes before Spanish.
    EXPECT_EQ(a.snapshotPaths(), (std::vector<std::string>{"assets/movieclips/Anime_Page008_Snapshot_en.png",
                                                           "assets/movieclips/Anime_Page008_Snapshot_es.png"}));
    a.snapshot = pages::Snapshot::None;
    EXPECT_EQ(a.snapshotPath("en"), "");
    EXPECT_TRUE(a.snapshotPaths().empty());
}

// Main (4 frames) places Anime (30 frames) twice, under two names at different spans;
// Anime holds Door (50 frames) and an unnamed shape.
rt::ClipDocument sampleDocument() {
    rt::ClipDocument doc;
    auto timeline = [](int frames, std::vector<rt::Track> tracks) {
        rt::TimelineSymbol t;
        t.frames = frames;
        t.tracks = std::move(tracks);
        return t;
    };
    // A track places the symbol with the given index under a name, from frame from to frame to,
    // with a single keyframe at its start.
    auto track = [](int symbol, std::string name, int from, int to) {
        rt::Track t;
        t.symbol = symbol;
        t.name = std::move(name);
        t.from = from;
        t.to = to;
        rt::Keyframe k;
        k.frame = from;
        t.keys.push_back(k);
        return t;
    };
    // Track indices are positions in doc.symbols, so the order of these pushes matters: 0 is Main,
    // 1 AnimeT, 2 DoorT and 3 SensorShape. Paths use the names given to the tracks, such as Anime,
    // and not the symbol names.
    doc.symbols.push_back({"Main", timeline(4, {track(1, "Anime", 1, 2), track(1, "Later", 3, 4)})});
    doc.symbols.push_back({"AnimeT", timeline(30, {track(2, "Door", 1, 30), track(3, "Sensor", 1, 30)})});
    doc.symbols.push_back({"DoorT", timeline(50, {})});
    doc.symbols.push_back({"SensorShape", rt::ShapeSymbol{}});
    return doc;
}

TEST(IllustrationAssets, NamesEveryMissingChildAndEveryShortTimeline) {
    const rt::ClipDocument doc = sampleDocument();
    struct Case {
        // Instance names joined by dots, starting at the root; an empty path is the root itself.
        // Door alone is not found, because it lies inside Anime.
        const char* path;
        // Zero asks only that the child exists, so the shape Sensor passes with 0 but fails with
        // 2, having no timeline.
        int minFrames;
        const char* problem;  // empty: satisfied
    };
    const Case cases[] = {
        {"", 4, ""},
        {"", 5, "Clip: the root has 4 frames, needs 5"},
        {"Anime", 30, ""},
        {"Later.Door", 50, ""},  // placed only on later frames of its parent
        {"Anime.Door", 51, "Clip: \"Anime.Door\" has 50 frames, needs 51"},
        {"Anime.Sensor", 0, ""},
        {"Anime.Sensor", 2, "Clip: \"Anime.Sensor\" is not a timeline"},
        {"Anime.Window", 0, "Clip: no child \"Anime.Window\""},
        {"Anime.Sensor.Deeper", 0, "Clip: no child \"Anime.Sensor.Deeper\""},
        {"Door", 1, "Clip: no child \"Door\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // One requirement for each call, so at most one problem is expected back.
        const auto problems = pages::missingInClip(doc, {"Clip", pages::Snapshot::None, {{c.path, c.minFrames}}});
        // An empty expectation means no problems at all; comparing with a list that holds one
        // empty text would not say that.
        if (*c.problem == '\0') {
            // The message is built only when the check fails, so front is not called on an empty
            // list.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            EXPECT_EQ(problems, std::vector<std::string>{c.problem});
        }
    }
}

}  // namespace
