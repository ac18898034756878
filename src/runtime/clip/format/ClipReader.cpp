/*
 * Turns the bytes of a packed clip into a ClipDocument in one forward pass. One ByteReader is
 * passed by reference to a function per symbol kind, so each picks up at the byte where the last
 * one stopped, and the order of the reads is the file layout. Malformed input ends the parse with
 * a ClipFormatError, so the caller never gets a half-filled document. Local checks happen while
 * reading; rules that need the whole document wait for validateClip at the end.
 */
#include <cmath>
#include <cstring>
#include <string>

#include "runtime/clip/format/ClipBinary.h"
#include "runtime/clip/format/ClipLimits.h"

namespace rt {
namespace {

// Reads little-endian fields from a bounded span; every read checks what is left.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> b) : bytes_(b) {}

    std::size_t offset() const { return pos_; }
    // Cannot wrap below zero, because pos_ moves forward only after need() has found the bytes
    // present.
    std::size_t left() const { return bytes_.size() - pos_; }

    // Reports pos_ as it stands; f32 and index step back four bytes first, so their message points
    // to the start of the bad number.
    [[noreturn]] void fail(const std::string& what) const {
        throw ClipFormatError("byte " + std::to_string(pos_) + ": " + what);
    }
    // Compares n with what is left instead of adding it to pos_, so a huge length from the file
    // cannot overflow the test.
    void need(std::size_t n, const char* what) const {
        if (left() < n) fail(std::string("file ends inside ") + what);
    }
    std::uint8_t u8(const char* what) {
        need(1, what);
        return bytes_[pos_++];
    }
    std::uint16_t u16(const char* what) {
        need(2, what);
        // The shift binds tighter than the |, so the second byte is the high one: bytes 34 12
        // (hex) give 0x1234.
        std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    std::uint32_t u32(const char* what) {
        need(4, what);
        std::uint32_t v = 0;
        // Starting from the last byte pushes it highest: bytes 01 02 00 00 give 0x201, which is
        // 513.
        for (int i = 3; i >= 0; --i) v = v << 8 | bytes_[pos_ + i];
        pos_ += 4;
        return v;
    }
    double f32(const char* what) {
        std::uint32_t bits = u32(what);
        float f;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&f, &bits, 4);
        if (!std::isfinite(f)) {
            pos_ -= 4;
            fail(std::string("a number that is not finite in ") + what);
        }
        return f;
    }
    // A symbol index; its range is checked against the symbol count later.
    int index(const char* what) {
        // Testing the unsigned value before the cast means the returned int is never negative.
        std::uint32_t v = u32(what);
        if (v >= cliplimits::kMaxSymbols) {
            pos_ -= 4;
            fail(std::string("symbol index out of range in ") + what);
        }
        return static_cast<int>(v);
    }
    std::string str(const char* what) {
        std::uint32_t n = u32(what);
        // The length counts bytes and no terminator follows. Both the fixed limit and the
        // remaining bytes are tested before the string is allocated.
        if (n > cliplimits::kMaxStringBytes) fail(std::string("text too long in ") + what);
        need(n, what);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    // A count of elements of at least minSize bytes each, refused when the rest of the
    // file could not hold them.
    std::size_t count(std::size_t n, std::size_t minSize, const char* what) const {
        // With 100 bytes left, 16 labels of at least 6 bytes (96) pass and 17 (102) are refused,
        // before room is reserved for them. Elements may still turn out longer than minSize; their
        // own reads check that.
        if (n * minSize > left()) fail(std::string("more ") + what + " than the file can hold");
        return n;
    }
    // The result is a view into the caller's buffer, not a copy, so data that must outlive the
    // buffer has to be copied, as readPicture does.
    std::span<const std::uint8_t> take(std::size_t n, const char* what) {
        need(n, what);
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Only the fields marked in the mask are stored, in ascending bit order, which writeTimeline must
// match. The rest come from `previous`: if one key gives x = 10 and the next gives only y, the
// second still has x = 10.
Keyframe readKey(ByteReader& r, const KeyValues& previous) {
    Keyframe k;
    k.frame = r.u16("a keyframe");
    std::uint8_t ease = r.u8("a keyframe");
    if (ease > static_cast<std::uint8_t>(KeyEase::InOut)) r.fail("unknown ease " + std::to_string(ease));
    k.ease = static_cast<KeyEase>(ease);
    k.given = r.u8("a keyframe");
    // Seven bits are defined. An unknown eighth field would have an unknown length, and every
    // later read would be out of step.
    if (k.given & 0x80) r.fail("unknown keyframe field");
    k.values = previous;
    KeyValues& v = k.values;
    if (k.given & Keyframe::X) v.x = r.f32("a keyframe");
    if (k.given & Keyframe::Y) v.y = r.f32("a keyframe");
    if (k.given & Keyframe::ScaleX) v.scaleX = r.f32("a keyframe");
    if (k.given & Keyframe::ScaleY) v.scaleY = r.f32("a keyframe");
    if (k.given & Keyframe::Rotation) v.rotation = r.f32("a keyframe");
    if (k.given & Keyframe::Alpha) v.alpha = r.f32("a keyframe");
    if (k.given & Keyframe::Visible) v.visible = r.u8("a keyframe") != 0;
    return k;
}

TimelineSymbol readTimeline(ByteReader& r) {
    TimelineSymbol t;
    t.frames = r.u16("a timeline");
    // The smallest label is 6 bytes: 2 for the frame and 4 for the length of an empty name.
    std::size_t n = r.count(r.u16("labels"), 6, "labels");
    for (std::size_t i = 0; i < n; ++i) {
        FrameLabel l;
        l.frame = r.u16("a label");
        l.name = r.str("a label");
        t.labels.push_back(std::move(l));
    }
    n = r.count(r.u16("stops"), 2, "stops");
    for (std::size_t i = 0; i < n; ++i) t.stops.push_back(r.u16("a stop"));
    // 12 bytes at least: frame 2, path length 4, volume 4, loops 2.
    n = r.count(r.u16("sounds"), 12, "sounds");
    for (std::size_t i = 0; i < n; ++i) {
        FrameSound s;
        s.frame = r.u16("a sound");
        s.path = r.str("a sound");
        s.volume = r.f32("a sound");
        s.loops = r.u16("a sound");
        t.sounds.push_back(std::move(s));
    }
    // 14 bytes at least: symbol 4, name length 4, from 2, to 2, keyframe count 2.
    n = r.count(r.u16("tracks"), 14, "tracks");
    t.tracks.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Track tr;
        tr.symbol = r.index("a track");
        tr.name = r.str("a track");
        tr.from = r.u16("a track");
        tr.to = r.u16("a track");
        // A keyframe that gives no field is 4 bytes: frame 2, ease 1, mask 1.
        std::size_t keys = r.count(r.u16("keyframes"), 4, "keyframes");
        tr.keys.reserve(keys);
        // Declared inside the loop so that each track starts again from the default placement and
        // nothing carries over from the track before.
        KeyValues previous;
        for (std::size_t k = 0; k < keys; ++k) {
            tr.keys.push_back(readKey(r, previous));
            previous = tr.keys.back().values;
        }
        t.tracks.push_back(std::move(tr));
    }
    return t;
}

Fill readFill(ByteReader& r) {
    Fill f;
    std::uint8_t kind = r.u8("a fill");
    if (kind == 1) {
        f.kind = Fill::Kind::Solid;
        // Colours take four bytes in the file but only the low 24 bits count; opacity is a
        // separate number.
        f.color = r.u32("a fill") & 0xFFFFFF;
        f.alpha = r.f32("a fill");
    } else if (kind == 2) {
        f.kind = Fill::Kind::Gradient;
        std::uint8_t type = r.u8("a gradient");
        if (type > 1) r.fail("unknown gradient type " + std::to_string(type));
        f.gradientType = type == 0 ? GradientType::Linear : GradientType::Radial;
        std::size_t n = r.u8("a gradient");
        // The count is tested before the loop, so at most 16 stops are ever read.
        if (n < 1 || n > static_cast<std::size_t>(cliplimits::kMaxGradientStops))
            r.fail("a gradient needs 1 to 16 stops, not " + std::to_string(n));
        for (std::size_t i = 0; i < n; ++i) {
            GradientStop s;
            s.color = r.u32("a gradient stop") & 0xFFFFFF;
            s.alpha = r.f32("a gradient stop");
            s.ratio = r.u8("a gradient stop");
            f.stops.push_back(s);
        }
        Matrix& m = f.matrix;
        m.a = r.f32("a gradient box");
        m.b = r.f32("a gradient box");
        m.c = r.f32("a gradient box");
        m.d = r.f32("a gradient box");
        m.tx = r.f32("a gradient box");
        m.ty = r.f32("a gradient box");
    } else {
        r.fail("unknown fill kind " + std::to_string(kind));
    }
    return f;
}

ShapeSymbol readShape(ByteReader& r) {
    using Op = Graphics::Command::Op;
    ShapeSymbol s;
    // One byte is the minimum because EndFill is an op byte with no operands.
    std::size_t n = r.count(r.u32("a shape"), 1, "shape commands");
    for (std::size_t i = 0; i < n; ++i) {
        // The empty braces initialise operands that an op does not carry; checkShape tests a to d
        // of every command, whatever its op.
        Graphics::Command c{};
        std::uint8_t op = r.u8("a shape command");
        // Tested before the cast, so the switch below sees no value above Ellipse.
        if (op > static_cast<std::uint8_t>(Op::Ellipse)) r.fail("unknown shape command " + std::to_string(op));
        c.op = static_cast<Op>(op);
        switch (c.op) {
            case Op::BeginFill: c.fill = readFill(r); break;
            case Op::EndFill: break;
            case Op::LineStyle:
                c.line.thickness = r.f32("a line style");
                c.line.color = r.u32("a line style") & 0xFFFFFF;
                c.line.alpha = r.f32("a line style");
                {
                    // The braces around this variable are required: without them the later case
                    // labels would jump past its initialisation, which does not compile.
                    std::uint8_t caps = r.u8("a line style");
                    if (caps > 2) r.fail("unknown line caps " + std::to_string(caps));
                    c.line.caps = static_cast<CapsStyle>(caps);
                }
                break;
            case Op::MoveTo:
            case Op::LineTo:
                c.a = r.f32("a point");
                c.b = r.f32("a point");
                break;
            case Op::CurveTo:
            case Op::Rect:
            case Op::Ellipse:
                c.a = r.f32("a shape command");
                c.b = r.f32("a shape command");
                c.c = r.f32("a shape command");
                c.d = r.f32("a shape command");
                break;
        }
        s.commands.push_back(std::move(c));
    }
    return s;
}

PictureSymbol readPicture(ByteReader& r) {
    PictureSymbol p;
    p.smoothing = r.u8("a picture") != 0;
    std::uint32_t n = r.u32("a picture");
    // Remembered before take() moves on, because readPngSize knows nothing of its place in the
    // file. The catch below puts this offset in front of its message.
    std::size_t at = r.offset();
    auto png = r.take(n, "a picture");
    try {
        readPngSize(png, p.width, p.height);
    } catch (const ClipFormatError& e) {
        throw ClipFormatError("byte " + std::to_string(at) + ": " + e.what());
    }
    p.png.assign(png.begin(), png.end());
    return p;
}

TextSymbol readText(ByteReader& r) {
    TextSymbol t;
    t.x = r.f32("a text field");
    t.y = r.f32("a text field");
    t.width = r.f32("a text field");
    t.height = r.f32("a text field");
    t.text = r.str("a text field");
    std::uint8_t flags = r.u8("a text field");
    // Only the low four bits have a meaning, so a file that sets another is refused rather than
    // half understood.
    if (flags & 0xF0) r.fail("unknown text field flags");
    t.markup = flags & 1;
    t.wrap = flags & 2;
    t.bold = flags & 4;
    t.italic = flags & 8;
    t.font = r.str("a text field");
    t.size = r.f32("a text field");
    t.color = r.u32("a text field") & 0xFFFFFF;
    std::uint8_t align = r.u8("a text field");
    if (align > 2) r.fail("unknown text alignment " + std::to_string(align));
    t.align = static_cast<TextSymbol::Align>(align);
    return t;
}

}  // namespace

ClipDocument readClip(std::span<const std::uint8_t> bytes) {
    // Checked before anything is parsed, so the size of the input bounds all the work that
    // follows.
    if (bytes.size() > cliplimits::kMaxFileBytes) throw ClipFormatError("file larger than 64 MiB");
    ByteReader r(bytes);
    auto magic = r.take(4, "the header");
    if (std::memcmp(magic.data(), kClipMagic, 4) != 0) throw ClipFormatError("not a clip file (wrong magic number)");
    std::uint16_t version = r.u16("the header");
    // Comes straight after the magic number, because the rest of the layout can only be relied on
    // for a known version.
    if (version != kClipVersion)
        throw ClipFormatError("clip format version " + std::to_string(version) + " is not supported (this player reads " +
                              std::to_string(kClipVersion) + ")");
    if (r.u16("the header") != 0) r.fail("unknown header flags");
    ClipDocument doc;
    doc.width = r.f32("the header");
    doc.height = r.f32("the header");
    doc.root = r.index("the header");
    // A symbol takes at least 5 bytes: its kind and the length of its name. This and the next test
    // both come before the reserve.
    std::size_t n = r.count(r.u32("the header"), 5, "symbols");
    if (n > cliplimits::kMaxSymbols) r.fail("too many symbols");
    doc.symbols.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Symbol s;
        std::uint8_t kind = r.u8("a symbol");
        s.name = r.str("a symbol");
        // The enum has a fixed underlying type, so any byte may be cast to it; values that match
        // no kind land in default.
        switch (static_cast<SymbolKind>(kind)) {
            case SymbolKind::Timeline: s.body = readTimeline(r); break;
            case SymbolKind::Shape: s.body = readShape(r); break;
            case SymbolKind::Picture: s.body = readPicture(r); break;
            case SymbolKind::Text: s.body = readText(r); break;
            default: r.fail("unknown symbol kind " + std::to_string(kind));
        }
        doc.symbols.push_back(std::move(s));
    }
    if (r.left() != 0) r.fail("unexpected bytes after the last symbol");
    // Must come last: a track may place a symbol stored later in the file, so its index can only
    // be judged once all symbols are read.
    validateClip(doc);
    return doc;
}

// The outputs are assigned only after every check has passed; when this throws, they keep their
// old values.
void readPngSize(std::span<const std::uint8_t> png, int& width, int& height) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), the chunk's length (4) and type (4), the width (4) and the
    // height (4). The size test stands first so that the comparisons never read past the end.
    if (png.size() < 24 || std::memcmp(png.data(), signature, 8) != 0 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        throw ClipFormatError("picture data is not a PNG");
    // PNG stores numbers high byte first, unlike the clip format: 00 00 01 40 (hex) gives 320.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 | std::uint32_t(png[at + 2]) << 8 |
               png[at + 3];
    };
    std::uint32_t w = be32(16), h = be32(20);
    // Compared while still unsigned, so a value above the int range is refused here instead of
    // turning negative in the casts below.
    if (w < 1 || h < 1 || w > static_cast<std::uint32_t>(cliplimits::kMaxPictureSide) ||
        h > static_cast<std::uint32_t>(cliplimits::kMaxPictureSide))
        throw ClipFormatError("picture of " + std::to_string(w) + " x " + std::to_string(h) +
                              " pixels (sides of 1 to 8192 are accepted)");
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

}  // namespace rt
