/*
 * Lays a document out as bytes, in exactly the order in which the reader takes them. One
 * ByteWriter collects the output while writeClip writes the header and then, for each symbol, its
 * kind, name and body. It makes no checks of its own and narrows numbers to their stored width, so
 * the document must have passed validateClip first. A change to the order or width of any field
 * has to be made in the reader too.
 */
#include <cstring>

#include "runtime/clip/format/ClipBinary.h"

namespace rt {
namespace {

class ByteWriter {
public:
    std::vector<std::uint8_t> out;

    // Keeps the low 8 bits only; u16 and u32 split their value into bytes through this, lowest
    // byte first.
    void u8(unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8(v >> 8 & 0xFF);
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(v >> (8 * i) & 0xFF);
    }
    void f32(double v) {
        // Doubles are stored in single precision, so 0.1 reads back as about 0.100000001. Writing
        // the value read back gives the same four bytes again.
        float f = static_cast<float>(v);
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    }
    void str(const std::string& s) {
        // The length goes first and no terminator follows, so an empty string takes four bytes.
        u32(static_cast<std::uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
};

void writeTimeline(ByteWriter& w, const TimelineSymbol& t) {
    w.u16(t.frames);
    w.u16(t.labels.size());
    for (const auto& l : t.labels) {
        w.u16(l.frame);
        w.str(l.name);
    }
    w.u16(t.stops.size());
    for (int f : t.stops) w.u16(f);
    w.u16(t.sounds.size());
    for (const auto& s : t.sounds) {
        w.u16(s.frame);
        w.str(s.path);
        w.f32(s.volume);
        w.u16(s.loops);
    }
    w.u16(t.tracks.size());
    for (const auto& tr : t.tracks) {
        w.u32(tr.symbol);
        w.str(tr.name);
        w.u16(tr.from);
        w.u16(tr.to);
        w.u16(tr.keys.size());
        for (const auto& k : tr.keys) {
            w.u16(k.frame);
            w.u8(static_cast<unsigned>(k.ease));
            // The mask goes before the values because readKey needs it to know which follow. A key
            // that gives x and alpha has mask 1 + 32 = 33, then two numbers; fields left out are
            // rebuilt from the key before.
            w.u8(k.given);
            const KeyValues& v = k.values;
            if (k.given & Keyframe::X) w.f32(v.x);
            if (k.given & Keyframe::Y) w.f32(v.y);
            if (k.given & Keyframe::ScaleX) w.f32(v.scaleX);
            if (k.given & Keyframe::ScaleY) w.f32(v.scaleY);
            if (k.given & Keyframe::Rotation) w.f32(v.rotation);
            if (k.given & Keyframe::Alpha) w.f32(v.alpha);
            if (k.given & Keyframe::Visible) w.u8(v.visible ? 1 : 0);
        }
    }
}

void writeShape(ByteWriter& w, const ShapeSymbol& s) {
    using Op = Graphics::Command::Op;
    w.u32(static_cast<std::uint32_t>(s.commands.size()));
    for (const auto& c : s.commands) {
        w.u8(static_cast<unsigned>(c.op));
        switch (c.op) {
            case Op::BeginFill:
                // The leading byte tells readFill which layout follows: 2 for a gradient, 1 for a
                // solid colour.
                if (c.fill.kind == Fill::Kind::Gradient) {
                    w.u8(2);
                    w.u8(c.fill.gradientType == GradientType::Linear ? 0 : 1);
                    w.u8(c.fill.stops.size());
                    for (const auto& st : c.fill.stops) {
                        w.u32(st.color);
                        w.f32(st.alpha);
                        w.u8(st.ratio);
                    }
                    const Matrix& m = c.fill.matrix;
                    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) w.f32(v);
                } else {
                    w.u8(1);
                    w.u32(c.fill.color);
                    w.f32(c.fill.alpha);
                }
                break;
            case Op::EndFill: break;
            case Op::LineStyle:
                w.f32(c.line.thickness);
                w.u32(c.line.color);
                w.f32(c.line.alpha);
                w.u8(static_cast<unsigned>(c.line.caps));
                break;
            case Op::MoveTo:
            case Op::LineTo:
                w.f32(c.a);
                w.f32(c.b);
                break;
            case Op::CurveTo:
            case Op::Rect:
            case Op::Ellipse:
                for (double v : {c.a, c.b, c.c, c.d}) w.f32(v);
                break;
        }
    }
}

void writeText(ByteWriter& w, const TextSymbol& t) {
    for (double v : {t.x, t.y, t.width, t.height}) w.f32(v);
    w.str(t.text);
    // Bits are wrap 2, bold 4, italic 8 and markup 1, so wrapped bold text gives 6. readText
    // refuses any bit above these.
    w.u8((t.markup ? 1 : 0) | (t.wrap ? 2 : 0) | (t.bold ? 4 : 0) | (t.italic ? 8 : 0));
    w.str(t.font);
    w.f32(t.size);
    w.u32(t.color);
    w.u8(static_cast<unsigned>(t.align));
}

}  // namespace

std::vector<std::uint8_t> writeClip(const ClipDocument& doc) {
    ByteWriter w;
    for (char c : kClipMagic) w.u8(static_cast<unsigned char>(c));
    w.u16(kClipVersion);
    // The header flags; readClip accepts only zero here.
    w.u16(0);
    w.f32(doc.width);
    w.f32(doc.height);
    w.u32(doc.root);
    w.u32(static_cast<std::uint32_t>(doc.symbols.size()));
    for (const auto& s : doc.symbols) {
        // The kind is the body's position in the variant plus one, so reordering the variant's
        // types would change the meaning of files already written.
        w.u8(static_cast<unsigned>(s.kind()));
        w.str(s.name);
        if (auto* t = std::get_if<TimelineSymbol>(&s.body)) writeTimeline(w, *t);
        if (auto* sh = std::get_if<ShapeSymbol>(&s.body)) writeShape(w, *sh);
        if (auto* p = std::get_if<PictureSymbol>(&s.body)) {
            w.u8(p->smoothing ? 1 : 0);
            // Width and height are not stored separately, since the reader takes them from the PNG
            // header again.
            w.u32(static_cast<std::uint32_t>(p->png.size()));
            w.out.insert(w.out.end(), p->png.begin(), p->png.end());
        }
        if (auto* tx = std::get_if<TextSymbol>(&s.body)) writeText(w, *tx);
    }
    // `out` is a member and not a local variable, so without the move the whole buffer would be
    // copied.
    return std::move(w.out);
}

}  // namespace rt
