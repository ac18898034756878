// Loading through the handle: results on the main thread, errors with path and reason,
// and releasing a load before or after it completes.
#include "ClipTestSupport.h"
#include "runtime/async/AsyncQueue.h"
#include "runtime/clip/ClipAhead.h"
#include "runtime/clip/ClipLoader.h"

namespace {

// Follows a clip load from the call to its callback, with the fixture's queue standing as the
// runtime's queue for the length of each test. A load is started, nothing is reported until
// nextFrame() drains the queue, and then either the loaded or the failed callback has run. The
// later tests add ClipAhead, which holds a library for a path and its exact bytes until a load or
// a direct claim takes it. Such an entry lasts only while its handle is kept, so those tests hold
// the handle in a local variable across the load.
class Loading : public ::testing::Test {
protected:
    rt::AsyncQueue queue;
    std::uint64_t frame = 0;
    void SetUp() override {
        queue.setFrameDelay(1);
        rt::setAsyncQueue(&queue);
    }
    void TearDown() override { rt::setAsyncQueue(nullptr); }
    void nextFrame() { queue.drain(++frame); }

    std::vector<std::uint8_t> sample() { return rt::readFile(GW_FIXTURES_DIR "/clips/sample.clip"); }
};

TEST_F(Loading, TheClipArrivesOnALaterFrameWithItsHandle) {
    rt::MovieClipPtr got;
    rt::ClipLoaderPtr gotLoader;
    auto loader = rt::ClipLoader::load("assets/movieclips/Sample", sample(),
                                       [&](const rt::MovieClipPtr& c, const rt::ClipLoaderPtr& l) {
                                           got = c;
                                           gotLoader = l;
                                       });
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->loading());
    // Even with the bytes already in memory, load() does not call back before it returns, so a
    // caller can store the handle first.
    EXPECT_FALSE(got);
    nextFrame();
    ASSERT_TRUE(got);
    EXPECT_EQ(gotLoader, loader);
    EXPECT_EQ(loader->content(), got);
    EXPECT_TRUE(got->find("Anime.Anime.Panel"));
    // Counted while the clip is still active, so the release must remove exactly one root, the
    // clip's own.
    std::size_t before = rt::activeClipRoots();
    loader->unloadAndStop();
    EXPECT_TRUE(got->unloaded());
    EXPECT_EQ(rt::activeClipRoots(), before - 1);
}

TEST_F(Loading, MissingAndMalformedFilesAreLoadErrorsWithPathAndReason) {
    auto bytes = sample();
    bytes.resize(bytes.size() / 2);
    std::vector<rt::ClipLoadError> errors;
    int loaded = 0;
    auto onLoaded = [&](const rt::MovieClipPtr&, const rt::ClipLoaderPtr&) { ++loaded; };
    auto onFailed = [&](const rt::ClipLoadError& e) { errors.push_back(e); };
    // The returned handles are dropped, and the errors still arrive: a load does not need its
    // caller to keep the handle in order to report.
    rt::ClipLoader::load("assets/movieclips/Half", bytes, onLoaded, onFailed);
    // A missing file is reported through the callback on a later frame like any other failure, not
    // thrown from the call.
    rt::ClipLoader::loadFile(GW_FIXTURES_DIR "/clips/none.clip", "assets/movieclips/None", onLoaded, onFailed);
    rt::ClipLoader::loadFile(GW_FIXTURES_DIR "/clips/moon.png", "assets/movieclips/Moon", onLoaded, onFailed);
    // A load error reported without an error callback is only dropped.
    rt::ClipLoader::load("assets/movieclips/Quiet", {1, 2, 3}, onLoaded);
    nextFrame();
    EXPECT_EQ(loaded, 0);
    // Must stop the test on a mismatch, because the lines below index the three errors. They are
    // expected in the order in which the loads were started.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].path, "assets/movieclips/Half");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // reason begins with "byte ".
    EXPECT_EQ(errors[0].reason.rfind("byte ", 0), 0u) << errors[0].reason;  // where the damage shows
    EXPECT_EQ(errors[1].path, "assets/movieclips/None");
    EXPECT_EQ(errors[1].reason, "no such file");
    EXPECT_NE(errors[2].reason.find("not a clip file"), std::string::npos) << errors[2].reason;
}

TEST_F(Loading, ALoadReleasedBeforeItArrivesNeverCallsBack) {
    int calls = 0;
    auto loader = rt::ClipLoader::load(
        "assets/movieclips/Sample", sample(), [&](const rt::MovieClipPtr&, const rt::ClipLoaderPtr&) { ++calls; },
        [&](const rt::ClipLoadError&) { ++calls; });
    loader->unloadAndStop();
    // The first drain is the one that would have delivered the load; the second shows that nothing
    // was merely postponed.
    nextFrame();
    nextFrame();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(loader->content());
    EXPECT_TRUE(loader->released());
}

TEST_F(Loading, ALoadTakesTheLibraryDecodedAheadOfTheSameBytesOnly) {
    const std::string path = "assets/movieclips/Sample";
    auto half = sample();
    half.resize(half.size() / 2);
    // Covers a match that decodes, a mismatch under one path, and a match that fails. In the
    // second, using the library decoded ahead would wrongly let the damaged bytes arrive.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> ahead, loaded;
        bool arrives;
    } cases[] = {
        {"the same bytes", sample(), sample(), true},
        {"other bytes under the same path", sample(), half, false},
        {"the same damaged bytes", half, half, false},
    };
    for (auto& c : cases) {
        // The handle has to outlive the load, because dropping it would give the decoding up and
        // the load would then decode for itself, hiding what is tested.
        auto ahead = rt::ClipAhead::decode(path, c.ahead);
        rt::MovieClipPtr got;
        std::vector<std::string> reasons;
        rt::ClipLoader::load(
            path, c.loaded, [&](const rt::MovieClipPtr& clip, const rt::ClipLoaderPtr&) { got = clip; },
            [&](const rt::ClipLoadError& e) { reasons.push_back(e.reason); });
        nextFrame();
        EXPECT_EQ(bool(got), c.arrives) << c.what;
        if (got) {
            EXPECT_TRUE(got->find("Anime.Anime.Panel")) << c.what;
        }
        if (!c.arrives) {
            // The reason a load of those bytes alone gives.
            std::vector<std::string> plain;
            // By now the entry is either taken or belongs to other bytes, so this load decodes for
            // itself and its reason can be compared with the first one. It needs no loaded
            // callback, since these bytes never decode.
            rt::ClipLoader::load(path, c.loaded, {}, [&](const rt::ClipLoadError& e) { plain.push_back(e.reason); });
            nextFrame();
            EXPECT_EQ(reasons, plain) << c.what;
        }
        // Taken by the load of its bytes; left alone by a load of others.
        EXPECT_EQ(rt::ClipAhead::claim(path, c.ahead), c.ahead == c.loaded ? nullptr : ahead) << c.what;
    }
    // A handle dropped gives its decoding up: nothing is left to claim.
    rt::ClipAhead::decode(path, sample());
    EXPECT_EQ(rt::ClipAhead::claim(path, sample()), nullptr);
    auto kept = rt::ClipAhead::decode(path, sample());
    auto claimed = rt::ClipAhead::claim(path, sample());
    EXPECT_EQ(claimed, kept);
    EXPECT_EQ(rt::ClipAhead::claim(path, sample()), nullptr) << "claimed twice";
    ASSERT_TRUE(claimed->take());
}

}  // namespace

namespace {

// A page started again makes its copy from the library its last load gave, kept for
// the load of the same bytes: no decoding again, the very library, a fresh root.
TEST_F(Loading, ALibraryKeptFromALoadIsTakenByTheNextLoadOfTheSameBytes) {
    const std::string path = "assets/movieclips/Sample";
    rt::MovieClipPtr first;
    rt::ClipLoader::load(path, sample(), [&](const rt::MovieClipPtr& c, const rt::ClipLoaderPtr&) { first = c; });
    nextFrame();
    ASSERT_TRUE(first);
    auto half = sample();
    half.resize(half.size() / 2);
    // Held in a variable though it is not read again, since the entry would vanish with its handle
    // before the second load could take it.
    auto kept = rt::ClipAhead::kept(path, sample(), first->sharedLibrary());
    // A claim with other bytes must come back empty and also leave the entry in place, or the load
    // below would find nothing.
    EXPECT_EQ(rt::ClipAhead::claim(path, half), nullptr);
    rt::MovieClipPtr again;
    rt::ClipLoader::load(path, sample(), [&](const rt::MovieClipPtr& c, const rt::ClipLoaderPtr&) { again = c; });
    nextFrame();
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    // Compares addresses, not contents: an equal library decoded a second time would fail here.
    EXPECT_EQ(&again->library(), &first->library());
    EXPECT_TRUE(again->find("Anime.Anime.Panel"));
    EXPECT_EQ(rt::ClipAhead::claim(path, sample()), nullptr) << "taken once";
}

}  // namespace
