// The source form: what a person writes becomes the document, and a mistake is
// reported with its file and line.
#include <gtest/gtest.h>

#include "ClipSource.h"
#include "runtime/files/Files.h"

namespace {

using clippack::parseClipSource;
using clippack::SourceError;

// Parses small clip sources written inline and checks the document that comes out, or the file,
// line and reason of the error. This function stands in for the folder of pictures: it gives a
// real PNG, seven bytes that are not one, or an exception for any other name. parse() passes it to
// the parser with a fixed file name, so each outcome can be traced to a line of the source text.
std::vector<std::uint8_t> picture(const std::string& name) {
    if (name == "moon.png") return rt::readFile(GW_FIXTURES_DIR "/clips/moon.png");
    if (name == "text.png") return {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    throw std::runtime_error("no such file");
}

rt::ClipDocument parse(const std::string& text) { return parseClipSource(text, "test.clipsrc", picture); }

TEST(ClipSource, TimelinesTakeTheirLengthFromWhatTheyMention) {
    auto doc = parse(R"(clip 100 200   # the natural size
shape Box
  fill #ff0000 alpha=0.5 # half red
  rect 0 0 10 10
  poly 0 0 10 0 5 8
timeline Main
  label "the end" 30
  place Box name=A x=1
  key 12 y=4 ease=inout
  place Box name=B from=5 to=9
  sound 3 "assets/sounds/a b.mp3" loops=2
)");
    EXPECT_EQ(doc.width, 100);
    EXPECT_EQ(doc.symbols[doc.root].name, "Main");
    const auto& t = *doc.symbols[doc.root].timeline();
    // The label on frame 30 is the furthest thing mentioned, beyond the key on 12, the span ending
    // on 9 and the sound on 3, so it sets the length.
    EXPECT_EQ(t.frames, 30);
    ASSERT_EQ(t.tracks.size(), 2u);
    EXPECT_EQ(t.tracks[0].to, 30);  // a child without `to` lives to the end
    // The place line makes the first keyframe, so index 1 is the key on frame 12. It states only
    // y, and x = 1 is carried over from the place line.
    EXPECT_EQ(t.tracks[0].keys[1].values.x, 1);
    EXPECT_EQ(t.tracks[0].keys[1].values.y, 4);
    // Records what the line itself stated, so the inherited x is not marked as given.
    EXPECT_EQ(t.tracks[0].keys[1].given, rt::Keyframe::Y);
    EXPECT_EQ(t.tracks[1].from, 5);
    EXPECT_EQ(t.tracks[1].to, 9);
    EXPECT_EQ(t.labels[0].name, "the end");
    EXPECT_EQ(t.sounds[0].path, "assets/sounds/a b.mp3");
    EXPECT_EQ(t.sounds[0].loops, 2);
    const auto& box = std::get<rt::ShapeSymbol>(doc.symbols[0].body);
    ASSERT_EQ(box.commands.size(), 6u);  // fill, rect, and the closed polygon's four steps
    EXPECT_EQ(box.commands[0].fill.color, 0xff0000u);
    EXPECT_EQ(box.commands[0].fill.alpha, 0.5);
}

TEST(ClipSource, MistakesNameTheirLine) {
    struct Case {
        const char* source;
        int line;
        const char* reason;
    } cases[] = {
        {"shape A\n", 1, "starts with 'clip WIDTH HEIGHT'"},
        {"clip 10 10\n\ntimeline T\n  key 3 x=1\n", 4, "write 'place' first"},
        {"clip 10 10\ntimeline T\n  place Nope\n", 3, "no symbol is named 'Nope'"},
        {"clip 10 10\nshape S\ntimeline T\n  place S\n  key 5 x=1\n  key 4 x=2\n", 6, "must come after frame 5"},
        {"clip 10 10\nshape S\n  fill red\n", 3, "#rrggbb"},
        {"clip 10 10\nshape S\ntimeline T\n  place S size=3\n", 4, "no option 'size'"},
        {"clip 10 10\ntext L box=0,0,10,10 text=\"open\n", 2, "not closed"},
        {"clip 10 10\npicture P text.png\n", 2, "picture 'text.png': picture data is not a PNG"},
        {"clip 10 10\npicture P gone.png\n", 2, "picture 'gone.png': no such file"},
        {"clip 10 10\nshape S\nshape S\n", 3, "already declared on line 2"},
        {"clip 10 10\ntimeline A\n  place B\ntimeline B\n  place A\n", 2, "contains itself"},
        {"clip 10 10\nshape S\ntimeline T frames=5\n  place S to=6\n", 4, "past the timeline's 5 frames"},
        {"clip 10 10\nshape S\n  place S\n", 3, "not a drawing command"},
        {"clip 10 10\ntimeline T\n  place S x=one\n", 3, "x must be a number, not 'one'"},
        {"clip 10 10 root=S\nshape S\n", 1, "root 'S' is not a timeline"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.source);
            // Records a failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.file(), "test.clipsrc");
            EXPECT_EQ(e.line(), c.line) << e.what();
            // Looks for a part of the reason, which leaves the rest of the wording free to change.
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
