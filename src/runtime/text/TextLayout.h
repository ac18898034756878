#pragma once
// Styled text laid out in a box of a given width, in the registered book fonts, and
// drawn into 32-bit pixels. Positions are in the box's own pixels; the text starts
// GUTTER pixels inside each edge, and further in by the box's padding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/display/Geometry.h"
#include "runtime/text/StyledText.h"

namespace rt {

// Premultiplied ARGB32 pixels in native byte order, `stride` bytes a row (the
// layout of BitmapData).
struct PixelView {
    std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// What a text field draws around and over its text.
struct TextDecor {
    double boxWidth = 0;
    double boxHeight = 0;
    std::optional<std::uint32_t> background;  // 0xRRGGBB fill of the box
    std::optional<std::uint32_t> border;      // 0xRRGGBB one-pixel frame
    std::optional<Rect> caret;                // in box pixels, before scrolling
    std::uint32_t caretColor = 0x000000;
    double scrollX = 0;                       // text moved left by this much
};

// Room kept clear inside a box's edges, in the box's own pixels (negative reads as 0).
struct TextPadding {
    double left = 0;
    double top = 0;
    double right = 0;
    friend bool operator==(const TextPadding&, const TextPadding&) = default;
};

class TextLayout {
public:
    static constexpr double GUTTER = 2;

    // wordWrap: lines break to fit boxWidth (less gutters, padding and margins);
    // otherwise a line is as long as its text and may run out of the box.
    TextLayout(const StyledText& text, double boxWidth, bool wordWrap, const TextPadding& padding = {});
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Extent of the laid-out lines, gutters and margins not counted.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Where the laid-out lines lie in the box: from the left of the leftmost line to
    // the right of the rightmost, from the top of the first line to the bottom of the
    // last. Empty for a text without characters.
    Rect linesBounds() const;

    // Caret before the byte `index` of a paragraph's plain text (full line height).
    Rect caretRect(std::size_t paragraph, std::size_t index) const;
    // Byte index in a paragraph nearest to the box point (x, y), at a character boundary.
    std::size_t indexAt(std::size_t paragraph, double x, double y) const;

    // Draws the decor and the text over what the pixels hold, at `scale` pixels per
    // box pixel, clipped to the box.
    void render(const PixelView& target, double scale, const TextDecor& decor) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
