// The packed format: what the writer writes the reader reads back, and a damaged or
// hostile file is refused with a reason, never a crash.
#include <gtest/gtest.h>

#include <cstring>

#include "ClipSource.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/clip/format/TrackValues.h"
#include "runtime/files/Files.h"

namespace {

using namespace rt;

// Checks the packed clip format from both sides, and the blending of keyframes apart from any
// file. One group of tests starts from the bytes of the sample clip and cuts or patches them.
// Another builds small documents with timelines(), timelineAt() and place(), breaks one rule in
// each, and sends them through writeClip so that readClip has to find the fault. Both groups use
// refusal() to turn the reader's exception into text that can be searched for the expected reason.
std::vector<std::uint8_t> sampleBytes() { return readFile(GW_FIXTURES_DIR "/clips/sample.clip"); }

// A document of timelines only, each named T<i>, the first the root.
ClipDocument timelines(int count) {
    ClipDocument doc;
    doc.width = doc.height = 100;
    for (int i = 0; i < count; ++i) doc.symbols.push_back({std::string("T").append(std::to_string(i)), TimelineSymbol{}});
    return doc;
}

// The reference points into doc.symbols, so adding a symbol may invalidate it. std::get throws if
// the symbol's body is not a timeline.
TimelineSymbol& timelineAt(ClipDocument& doc, int i) { return std::get<TimelineSymbol>(doc.symbols[i].body); }

// Adds one track with a single default keyframe for each time. The child index is not checked, so
// a timeline can be placed inside itself or inside its own child, which is how the cycle case is
// made.
void place(ClipDocument& doc, int parent, int child, int times = 1) {
    for (int n = 0; n < times; ++n) {
        Track t;
        t.symbol = child;
        t.keys.push_back(Keyframe{});
        timelineAt(doc, parent).tracks.push_back(t);
    }
}

// Only ClipFormatError counts as a refusal; any other exception escapes and fails the test. An
// accepted file gives a text that contains none of the expected reasons, so it fails the search
// too.
std::string refusal(const std::vector<std::uint8_t>& bytes) {
    try {
        readClip(bytes);
    } catch (const ClipFormatError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(ClipFormat, SampleReadsBackAndRewritesToTheSameBytes) {
    auto bytes = sampleBytes();
    ClipDocument doc = readClip(bytes);
    EXPECT_EQ(doc.width, 240);
    EXPECT_EQ(doc.height, 360);
    EXPECT_EQ(doc.symbols[doc.root].name, "Scene");
    const TimelineSymbol* scene = doc.symbols[doc.root].timeline();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->frames, 60);
    ASSERT_EQ(scene->tracks.size(), 8u);
    const Track& moon = scene->tracks[1];
    EXPECT_EQ(moon.name, "Moon");
    ASSERT_EQ(moon.keys.size(), 2u);
    EXPECT_EQ(moon.keys[1].frame, 41);
    EXPECT_EQ(moon.keys[1].values.x, 180);
    EXPECT_EQ(moon.keys[1].values.y, 20);  // carried over from the first keyframe
    const Track& flash = scene->tracks[4];
    EXPECT_EQ(flash.from, 50);
    EXPECT_EQ(flash.to, 55);
    // Equal bytes ask for more than equal values: the y of 20 that the moon's second keyframe
    // inherited must not be written out as if that keyframe had given it.
    EXPECT_EQ(writeClip(doc), bytes);
}

TEST(ClipFormat, EveryTruncationIsRefused) {
    auto bytes = sampleBytes();
    // Runs from the empty file up to all but the last byte, so no shorter prefix of the sample may
    // pass as a whole clip.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(readClip(cut), ClipFormatError) << "accepted the first " << n << " bytes";
    }
}

TEST(ClipFormat, DamagedBytesAreRefusedWithTheReason) {
    auto bytes = sampleBytes();
    // Overwrites bytes in a fresh copy, so the cases do not build on each other and the length
    // stays the same. The offset plus the patch must fit inside the sample.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> with) {
        auto b = bytes;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    auto extra = bytes;
    extra.push_back(0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::uint8_t> nanBytes(4);
    // Takes the float's bytes in the machine's own order, which agrees with the file's low byte
    // first order on a little-endian machine.
    std::memcpy(nanBytes.data(), &nan, 4);
    // The offsets walk through the header: magic number at 0, version at 4, flags at 6, width at
    // 8, root at 16, symbol count at 20, and the first symbol's kind at 24. Numbers are stored low
    // byte first, so {2, 0} reads as version 2.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "file ends inside the header"},
        {"magic", patched(0, {'P', 'K'}), "wrong magic number"},
        {"version", patched(4, {2, 0}), "version 2 is not supported"},
        {"flags", patched(6, {1, 0}), "unknown header flags"},
        {"width", patched(8, nanBytes), "not finite"},
        {"root", patched(16, {0xFF, 0xFF, 0xFF, 0x7F}), "symbol index out of range"},
        {"symbol count", patched(20, {0xFF, 0xFF, 0xFF, 0xFF}), "more symbols than the file can hold"},
        {"kind", patched(24, {9}), "unknown symbol kind 9"},
        {"trailing", extra, "unexpected bytes after the last symbol"},
    };
    for (const auto& c : cases) EXPECT_NE(refusal(c.bytes).find(c.reason), std::string::npos) << c.what << ": " << refusal(c.bytes);
}

TEST(ClipFormat, InconsistentDocumentsAreRefused) {
    struct Case {
        const char* what;
        ClipDocument doc;
        const char* reason;
    };
    std::vector<Case> cases;
    {
        auto d = timelines(2);
        place(d, 0, 1);
        place(d, 1, 0);
        cases.push_back({"cycle", d, "contains itself"});
    }
    {
        auto d = timelines(1);
        place(d, 0, 0);
        // The document has only symbol 0, so index 5 points past the end of its list.
        timelineAt(d, 0).tracks[0].symbol = 5;
        cases.push_back({"missing symbol", d, "places symbol 5, which does not exist"});
    }
    {
        auto d = timelines(2);
        place(d, 0, 1);
        timelineAt(d, 0).frames = 10;
        auto& t = timelineAt(d, 0).tracks[0];
        // The timeline and the span both reach frame 10, so keys on 5 and 3 lie inside them and
        // only their order is wrong.
        t.to = 10;
        t.keys = {Keyframe{}, Keyframe{}};
        t.keys[0].frame = 5;
        t.keys[1].frame = 3;
        cases.push_back({"keys out of order", d, "out of order"});
    }
    {
        auto d = timelines(2);
        place(d, 0, 1);
        timelineAt(d, 0).tracks[0].to = 3;  // the timeline has one frame
        cases.push_back({"span past the end", d, "lives on frames 1 to 3 of a timeline of 1 frames"});
    }
    {
        auto d = timelines(40);
        // Links T0 to T39 in one chain with 39 placements; the last timeline holds nothing, so
        // there is no cycle to be reported instead.
        for (int i = 0; i + 1 < 40; ++i) place(d, i, i + 1);
        cases.push_back({"deep nesting", d, "nested more than 32 deep"});
    }
    {
        // Each timeline holds the next one twice: 2^20 objects from 21 small symbols.
        auto d = timelines(21);
        // The doubling gives 1,048,576 objects at the bottom, while 21 levels stay under the depth
        // limit of 32, so the object count is what gets refused.
        for (int i = 0; i + 1 < 21; ++i) place(d, i, i + 1, 2);
        cases.push_back({"exponential tree", d, "more than 20000 display objects"});
    }
    {
        auto d = timelines(2);
        d.symbols[1].name = "T0";
        cases.push_back({"same name", d, "two symbols have this name"});
    }
    {
        auto d = timelines(2);
        // Symbol 0 is the root, so replacing its body leaves the document with a shape where a
        // timeline is required.
        d.symbols[0].body = ShapeSymbol{};
        cases.push_back({"root", d, "the root is not a timeline"});
    }
    {
        auto d = timelines(1);
        timelineAt(d, 0).sounds.push_back({2, "a.mp3", 1, 1});
        cases.push_back({"sound frame", d, "sound on frame 2 of a timeline of 1 frames"});
    }
    for (const auto& c : cases) {
        // Written as is (the writer does not judge), then read.
        EXPECT_NE(refusal(writeClip(c.doc)).find(c.reason), std::string::npos) << c.what << ": " << refusal(writeClip(c.doc));
    }
}

TEST(ClipFormat, PicturesMustBePngsOfBoundedSize) {
    std::vector<std::uint8_t> png = readFile(GW_FIXTURES_DIR "/clips/moon.png");
    int w = 0, h = 0;
    readPngSize(png, w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    auto huge = png;
    // A PNG keeps its width as four bytes, high byte first, from offset 16. Setting the first to 1
    // turns 32 into 16777248.
    huge[16] = 0x01;  // width 16 Mi + 32
    EXPECT_THROW(readPngSize(huge, w, h), ClipFormatError);
    // Thirty bytes are enough to reach the width and height fields, so it is the missing PNG
    // signature that must cause the refusal.
    EXPECT_THROW(readPngSize(std::vector<std::uint8_t>(30, 7), w, h), ClipFormatError);
}

TEST(TrackValues, KeyframesBlendByTheirEase) {
    Track t;
    t.from = 1;
    t.to = 40;
    Keyframe a, b, c;
    a.frame = 1, a.values.x = 0, a.values.alpha = 1;
    // A keyframe's ease governs the stretch that starts at it, so Hold here keeps x at 100 from
    // frame 11 through 20, and x jumps to 300 on frame 21.
    b.frame = 11, b.values.x = 100, b.values.alpha = 0, b.values.visible = false, b.ease = KeyEase::Hold;
    c.frame = 21, c.values.x = 300, c.values.rotation = 720;
    t.keys = {a, b, c};
    // Between frames 1 and 11 the share is (frame - 1) / 10: frame 6 gives 0.5 and x 50, frame 10
    // gives 0.9, x 90 and alpha 0.1. Rotation is not wrapped, so 720 stays 720.
    struct Row {
        int frame;
        double x, alpha, rotation;
        bool visible;
    } rows[] = {
        {1, 0, 1, 0, true},      {6, 50, 0.5, 0, true},  // linear halfway
        {10, 90, 0.1, 0, true},  // visibility does not blend
        {11, 100, 0, 0, false},  {16, 100, 0, 0, false},  // hold: no movement until the next keyframe
        {21, 300, 1, 720, true}, {40, 300, 1, 720, true},  // after the last keyframe
    };
    for (const auto& r : rows) {
        KeyValues v = trackValuesAt(t, r.frame);
        EXPECT_DOUBLE_EQ(v.x, r.x) << "frame " << r.frame;
        EXPECT_DOUBLE_EQ(v.alpha, r.alpha) << "frame " << r.frame;
        EXPECT_DOUBLE_EQ(v.rotation, r.rotation) << "frame " << r.frame;
        EXPECT_EQ(v.visible, r.visible) << "frame " << r.frame;
    }
    t.keys[0].ease = KeyEase::Out;  // quadratic ease-out moves faster at first
    // Halfway, a quadratic ease-out has covered 1 - 0.5 * 0.5 = 0.75 of the way, so x is near 75
    // where the linear blend gave 50.
    EXPECT_GT(trackValuesAt(t, 6).x, 50);
}

}  // namespace
