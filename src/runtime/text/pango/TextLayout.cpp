// Each paragraph is one PangoLayout (alignment, indent and margins are per
// paragraph); paragraphs stack downwards, each followed by its leading and set apart
// from the next by the larger of the two paragraphs' spaces after and before.
#include "runtime/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/text/pango/FontMap.h"

namespace rt {

namespace {

// Pango counts in 1/1024 pixel, so 12 becomes 12288. The clamp comes before the cast because
// converting a double beyond the range of int is undefined.
int toPango(double v) {
    double scaled = std::round(v * PANGO_SCALE);
    return int(std::clamp(scaled, -1e9, 1e9));
}
double fromPango(int v) { return double(v) / PANGO_SCALE; }

// The caller owns the description and must free it. The absolute size is in device units, so no
// point-to-pixel conversion by resolution applies; it is held between one Pango unit and 4096
// pixels.
PangoFontDescription* describe(const TextFormat& f) {
    PangoFontDescription* d = pango_font_description_new();
    if (!f.font.empty()) pango_font_description_set_family(d, f.font.c_str());
    pango_font_description_set_absolute_size(d, std::max(1, toPango(std::min(f.size, 4096.0))));
    pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// `start` and `end` are byte offsets into the paragraph's joined text, not character counts. The
// list takes ownership of each attribute inserted.
void addAttributes(PangoAttrList* list, const TextFormat& f, std::size_t start, std::size_t end) {
    auto add = [&](PangoAttribute* a) {
        a->start_index = guint(start);
        a->end_index = guint(end);
        pango_attr_list_insert(list, a);
    };
    PangoFontDescription* d = describe(f);
    add(pango_attr_font_desc_new(d));
    // The font attribute holds its own copy, so the description can go at once.
    pango_font_description_free(d);
    // Widens 8 bits to Pango's 16: times 257, 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
    auto channel = [&](int shift) { return guint16(((f.color >> shift) & 0xFF) * 257); };
    add(pango_attr_foreground_new(channel(16), channel(8), channel(0)));
    if (f.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (f.letterSpacing != 0) add(pango_attr_letter_spacing_new(toPango(std::clamp(f.letterSpacing, -1000.0, 1000.0))));
}

struct Paragraph {
    // Holds one reference, released by ~Impl; copies of a Paragraph do not add another.
    PangoLayout* layout = nullptr;
    double x = 0;  // where the layout's origin sits in the box
    double y = 0;
};

}  // namespace

struct TextLayout::Impl {
    PangoContext* context = nullptr;
    std::vector<Paragraph> paragraphs;
    double textWidth = 0;
    double textHeight = 0;
    Rect linesBounds;
    int lines = 0;

    ~Impl() {
        for (auto& p : paragraphs) g_object_unref(p.layout);
        if (context) g_object_unref(context);
    }
};

TextLayout::TextLayout(const StyledText& text, double boxWidth, bool wordWrap, const TextPadding& padding)
    : impl_(std::make_unique<Impl>()) {
    impl_->context = pango::newBookContext();
    const double padLeft = std::max(0.0, padding.left), padRight = std::max(0.0, padding.right);
    const double top = GUTTER + std::max(0.0, padding.top);
    double y = top;
    double lastLeading = 0;
    double spaceAfterLast = 0;
    double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
    double inkTop = 0, inkBottom = 0;
    bool anyLine = false;
    for (const auto& source : text.paragraphs) {
        const TextFormat& pf = source.format;
        // The larger space wins instead of the sum: 6 after and 10 before put the paragraphs 10
        // apart. The first paragraph's space before is not used, and negative spaces read as 0.
        if (!impl_->paragraphs.empty()) y += std::max(spaceAfterLast, std::max(0.0, pf.spaceBefore));
        PangoLayout* layout = pango_layout_new(impl_->context);
        PangoFontDescription* base = describe(pf);
        // The runs carry their own fonts as attributes; this base font gives a paragraph without
        // characters its line height.
        pango_layout_set_font_description(layout, base);
        pango_font_description_free(base);

        std::string all;
        PangoAttrList* attrs = pango_attr_list_new();
        for (const auto& run : source.runs) {
            // Must run before the text is appended, while all.size() is still the offset where
            // this run begins.
            addAttributes(attrs, run.format, all.size(), all.size() + run.text.size());
            all += run.text;
        }
        pango_layout_set_text(layout, all.c_str(), int(all.size()));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);

        // A 100-pixel box without padding or margins leaves 96. The floor of 1 matters because
        // Pango takes a negative width to mean no wrapping.
        double available = std::max(1.0, boxWidth - 2 * GUTTER - padLeft - padRight - pf.leftMargin - pf.rightMargin);
        PangoAlignment align = pf.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                               : pf.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                              : PANGO_ALIGN_LEFT;
        pango_layout_set_alignment(layout, align);
        // Justifying needs a set width, so unwrapped justified text is simply aligned left.
        pango_layout_set_justify(layout, wordWrap && pf.align == TextAlign::Justify);
        pango_layout_set_indent(layout, toPango(pf.indent));
        // Pango puts this spacing between the lines of one paragraph; the leading below its last
        // line is added to y at the end of the loop.
        pango_layout_set_spacing(layout, toPango(pf.leading));
        if (wordWrap) {
            pango_layout_set_width(layout, toPango(available));
            // Breaks between words, and inside a word only when it does not fit on a line by
            // itself.
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }

        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        Paragraph p{layout, GUTTER + padLeft + pf.leftMargin, y};
        if (!wordWrap) {
            // Without a width Pango aligns lines to the widest; the box aligns that.
            double factor = align == PANGO_ALIGN_CENTER ? 0.5 : align == PANGO_ALIGN_RIGHT ? 1.0 : 0.0;
            // With 96 available, a centred text 40 wide moves right by 28. A text wider than the
            // room gets a negative shift, so it runs out on both sides when centred and on the
            // left when right-aligned.
            p.x += (available - fromPango(logical.width)) * factor;
        }
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        do {
            PangoRectangle line;
            pango_layout_iter_get_line_extents(it, nullptr, &line);
            // Empty lines are left out of the bounds, though they still count in the number of
            // lines and the text height. The extents are logical line boxes, not the ink of the
            // glyphs.
            if (line.width > 0) {
                minX = std::min(minX, p.x + fromPango(line.x));
                maxX = std::max(maxX, p.x + fromPango(line.x + line.width));
                if (!anyLine) inkTop = p.y + fromPango(line.y);
                inkBottom = p.y + fromPango(line.y + line.height);
                anyLine = true;
            }
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);

        impl_->lines += pango_layout_get_line_count(layout);
        impl_->paragraphs.push_back(p);
        lastLeading = pf.leading;
        spaceAfterLast = std::max(0.0, pf.spaceAfter);
        y += fromPango(logical.height) + pf.leading;
    }
    // Takes off the leading below the last line. Two one-line paragraphs 15 high with a leading of
    // 3 and no spaces move y from 2 to 20 to 38, and 38 - 3 - 2 gives 33. The last paragraph's
    // space after was never added.
    if (!impl_->paragraphs.empty()) impl_->textHeight = std::max(0.0, y - lastLeading - top);
    // Without a non-empty line the two extremes keep their starting values, the test fails and the
    // width stays 0.
    if (maxX > minX) impl_->textWidth = maxX - minX;
    if (anyLine) impl_->linesBounds = {minX, inkTop, std::max(0.0, maxX - minX), inkBottom - inkTop};
}

TextLayout::~TextLayout() = default;

double TextLayout::textWidth() const { return impl_->textWidth; }
double TextLayout::textHeight() const { return impl_->textHeight; }
int TextLayout::numLines() const { return impl_->lines; }
Rect TextLayout::linesBounds() const { return impl_->linesBounds; }

Rect TextLayout::caretRect(std::size_t paragraph, std::size_t index) const {
    if (paragraph >= impl_->paragraphs.size()) return {GUTTER, GUTTER, 0, 0};
    const Paragraph& p = impl_->paragraphs[paragraph];
    std::size_t length = std::strlen(pango_layout_get_text(p.layout));
    PangoRectangle strong;
    // An index past the end is clamped to the end of the text. The strong position is used, which
    // matters where text directions mix.
    pango_layout_get_cursor_pos(p.layout, int(std::min(index, length)), &strong, nullptr);
    return {p.x + fromPango(strong.x), p.y + fromPango(strong.y), 0, fromPango(strong.height)};
}

std::size_t TextLayout::indexAt(std::size_t paragraph, double x, double y) const {
    if (paragraph >= impl_->paragraphs.size()) return 0;
    const Paragraph& p = impl_->paragraphs[paragraph];
    const char* text = pango_layout_get_text(p.layout);
    int index = 0, trailing = 0;
    // The point is made relative to the layout's origin first. Pango still gives the nearest
    // position when the point lies outside the text, so its return value is not needed.
    pango_layout_xy_to_index(p.layout, toPango(x - p.x), toPango(y - p.y), &index, &trailing);
    const char* at = text + index;
    // `trailing` counts characters, not bytes: a hit on the far half of a two-byte letter at index
    // 3 gives trailing 1 and the result 5. The walk stops at the end of the text.
    for (; trailing > 0 && *at; --trailing) at = g_utf8_next_char(at);
    return std::size_t(at - text);
}

void TextLayout::render(const PixelView& target, double scale, const TextDecor& decor) const {
    if (!target.data || target.width <= 0 || target.height <= 0) return;
    // Cairo draws straight into the caller's memory, which must stay valid until the surface is
    // destroyed below.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(target.data), CAIRO_FORMAT_ARGB32, target.width, target.height, target.stride);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, decor.boxWidth, decor.boxHeight);
    // Set before the scroll translation, so the clip stays on the box while the text moves beneath
    // it.
    cairo_clip(cr);
    auto setColor = [&](std::uint32_t rgb) {
        cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    };
    if (decor.background) {
        setColor(*decor.background);
        cairo_paint(cr);
    }

    cairo_save(cr);
    cairo_translate(cr, -decor.scrollX, 0);
    // At scale 1 the lines as measured are the lines drawn (the context's own font
    // options rule either way): shaping every line again for the surface would be
    // most of the cost of a page's text.
    const bool asMeasured = scale == 1;
    if (!asMeasured) {
        // Gives the shared context the scaled matrix; the layouts must then be told, or they would
        // keep the lines shaped for the earlier one.
        pango_cairo_update_context(cr, impl_->context);
        for (const auto& p : impl_->paragraphs) pango_layout_context_changed(p.layout);
    }
    for (const auto& p : impl_->paragraphs) {
        cairo_move_to(cr, p.x, p.y);
        pango_cairo_show_layout(cr, p.layout);
    }
    if (decor.caret) {
        setColor(decor.caretColor);
        // caretRect gives a zero width, so the caret is drawn one box pixel wide, which is two
        // picture pixels at scale 2. It is drawn before the restore and so scrolls with the text.
        cairo_rectangle(cr, decor.caret->x, decor.caret->y, 1, decor.caret->height);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    if (decor.border) {
        setColor(*decor.border);
        cairo_set_line_width(cr, 1);
        // A stroke is centred on its path, so the half-pixel inset keeps it inside the clip: in a
        // 100-pixel box the right edge runs at 99.5 and covers 99 to 100.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, decor.boxWidth - 1), std::max(0.0, decor.boxHeight - 1));
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // Finishes pending drawing so that the caller finds the pixels complete in its memory.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);

    if (asMeasured) return;
    // Back to unscaled metrics for caret and hit queries.
    pango_context_set_matrix(impl_->context, nullptr);
    // The layouts are shared with caretRect and indexAt, so they must drop the scaled lines even
    // though render is const.
    for (const auto& p : impl_->paragraphs) pango_layout_context_changed(p.layout);
}

}  // namespace rt
