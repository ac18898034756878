#pragma once
// What a clip file holds, as plain data: a library of symbols (timelines, vector shapes,
// pictures, text fields) of which one timeline is the root. The reader fills it from
// packed bytes, the packer from source text, the writer turns it back into bytes.
// Nothing here touches the display; the player builds display objects from it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "runtime/display/Graphics.h"

namespace rt {

// How a keyframe's values move towards the next keyframe's.
enum class KeyEase : std::uint8_t { Linear = 0, Hold = 1, In = 2, Out = 3, InOut = 4 };

// The placement of a child at a keyframe. `given` says which fields the author wrote
// (the others carry over from the previous keyframe); the values are always complete.
struct KeyValues {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
};

struct Keyframe {
    enum Field : std::uint8_t {
        X = 1, Y = 2, ScaleX = 4, ScaleY = 8, Rotation = 16, Alpha = 32, Visible = 64,
    };
    int frame = 1;
    KeyEase ease = KeyEase::Linear;
    std::uint8_t given = 0;
    KeyValues values;
};

// One child of a timeline, alive while the playhead is within [from, to]. The same
// instance persists across those frames; leaving the span and coming back makes a new one.
struct Track {
    int symbol = 0;     // index into ClipDocument::symbols
    std::string name;   // the child's name ("Anime", "Sensor"), may be empty
    int from = 1, to = 1;
    std::vector<Keyframe> keys;  // at least one, frames increasing within [from, to]
};

struct FrameLabel {
    int frame = 1;
    std::string name;
};

struct FrameSound {
    int frame = 1;
    std::string path;   // asset path of the sound ("assets/sounds/door.mp3")
    double volume = 1;
    int loops = 1;      // times played in all
};

struct TimelineSymbol {
    int frames = 1;
    std::vector<FrameLabel> labels;
    std::vector<int> stops;  // frames on which the playhead halts by itself
    std::vector<FrameSound> sounds;
    std::vector<Track> tracks;  // bottom first
};

// Vector drawing, replayed into a Graphics. Bitmap fills are not part of the format.
struct ShapeSymbol {
    std::vector<Graphics::Command> commands;
};

struct PictureSymbol {
    std::vector<std::uint8_t> png;
    int width = 0, height = 0;  // from the PNG header
    bool smoothing = true;
};

struct TextSymbol {
    enum class Align : std::uint8_t { Left = 0, Center = 1, Right = 2 };
    double x = 0, y = 0, width = 100, height = 20;  // the field's box
    std::string text;     // shown until code sets another
    bool markup = false;  // `text` is styled markup rather than plain text
    bool wrap = true;
    std::string font = "sans";
    double size = 24;
    std::uint32_t color = 0x000000;
    Align align = Align::Left;
    bool bold = false, italic = false;
};

enum class SymbolKind : std::uint8_t { Timeline = 1, Shape = 2, Picture = 3, Text = 4 };

struct Symbol {
    std::string name;
    std::variant<TimelineSymbol, ShapeSymbol, PictureSymbol, TextSymbol> body;

    SymbolKind kind() const { return static_cast<SymbolKind>(body.index() + 1); }
    const TimelineSymbol* timeline() const { return std::get_if<TimelineSymbol>(&body); }
};

struct ClipDocument {
    double width = 0, height = 0;  // natural size of the root, in the clip's units
    int root = 0;                  // index of a timeline symbol
    std::vector<Symbol> symbols;

    int findSymbol(const std::string& name) const;  // -1 when absent
};

}  // namespace rt
