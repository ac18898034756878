/*
 * Builds the display object for a shape, picture or text symbol, and replays recorded drawing
 * commands into a Graphics. MovieClip::syncChildren calls makeSymbolObject for each new child that
 * is not a timeline, then asks symbolOrigin for the offset that placeChild adds to its position.
 * Nothing is kept between calls: the results depend only on the library and the arguments.
 */
#include "runtime/clip/ClipSymbols.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

// Left leaves the switch by break, so the last return also covers a value outside the enumerators.
TextAlign textAlign(TextSymbol::Align a) {
    switch (a) {
        case TextSymbol::Align::Center: return TextAlign::Center;
        case TextSymbol::Align::Right: return TextAlign::Right;
        case TextSymbol::Align::Left: break;
    }
    return TextAlign::Left;
}

DisplayObjectPtr makeTextField(const TextSymbol& t) {
    auto field = make<TextField>();
    TextFormat format;
    format.font = t.font;
    format.size = t.size;
    format.color = t.color;
    format.bold = t.bold;
    format.italic = t.italic;
    format.align = textAlign(t.align);
    field->setDefaultTextFormat(format);
    field->setBoxSize(t.width, t.height);
    field->setMultiline(true);
    field->setWordWrap(t.wrap);
    if (t.markup)
        field->setHtmlText(t.text);
    else
        field->setText(t.text);
    return field;
}

}  // namespace

// Commands are replayed in their stored order, since a fill or line style applies to what is drawn
// after it. What a to d mean depends on the operation: an end point for LineTo, control point and
// then end point for CurveTo.
void drawShapeSymbol(Graphics& g, const ShapeSymbol& shape) {
    using Op = Graphics::Command::Op;
    for (const auto& c : shape.commands) {
        switch (c.op) {
            case Op::BeginFill:
                if (c.fill.kind == Fill::Kind::Gradient)
                    g.beginGradientFill(c.fill.gradientType, c.fill.stops, c.fill.matrix);
                else
                    g.beginFill(c.fill.color, c.fill.alpha);
                break;
            case Op::EndFill: g.endFill(); break;
            case Op::LineStyle: g.lineStyle(c.line.thickness, c.line.color, c.line.alpha, c.line.caps); break;
            case Op::MoveTo: g.moveTo(c.a, c.b); break;
            case Op::LineTo: g.lineTo(c.a, c.b); break;
            case Op::CurveTo: g.curveTo(c.a, c.b, c.c, c.d); break;
            case Op::Rect: g.drawRect(c.a, c.b, c.c, c.d); break;
            case Op::Ellipse: g.drawEllipse(c.a, c.b, c.c, c.d); break;
        }
    }
}

// Returns nullptr for a timeline symbol; syncChildren makes a MovieClip for those itself. The
// index must be valid, as it is not checked here.
DisplayObjectPtr makeSymbolObject(const ClipLibrary& library, int symbol, bool named) {
    const Symbol& s = library.document.symbols[symbol];
    if (const auto* shape = std::get_if<ShapeSymbol>(&s.body)) {
        if (named) {
            auto sprite = make<Sprite>();
            drawShapeSymbol(sprite->graphics(), *shape);
            return sprite;
        }
        auto plain = make<Shape>();
        drawShapeSymbol(plain->graphics(), *shape);
        return plain;
    }
    if (const auto* picture = std::get_if<PictureSymbol>(&s.body)) {
        // Pictures are stored under their symbol's index, so the same number finds both the symbol
        // and its decoded image.
        return make<Bitmap>(library.pictures[symbol], picture->smoothing);
    }
    if (const auto* text = std::get_if<TextSymbol>(&s.body)) return makeTextField(*text);
    return nullptr;
}

// Shapes and pictures give (0, 0), which lets placeChild skip its offset step.
Point symbolOrigin(const ClipLibrary& library, int symbol) {
    if (const auto* text = std::get_if<TextSymbol>(&library.document.symbols[symbol].body)) return {text->x, text->y};
    return {};
}

}  // namespace rt
