#pragma once
// A text box on the display tree: plain text or markup styled by a style sheet, laid
// out in the book fonts, drawn once into a picture and redrawn only when its text,
// style, box or on-screen scale changes. The picture is made at the scale the field
// is shown at, so glyphs stay sharp under scaled parents.
//
// An editable field is one line of plain text that takes the keyboard focus of its
// stage (a touch on it when it is selectable, or Stage::setFocus): typed text goes in
// at the caret, BackSpace and Delete remove a character, Left, Right, Home and End
// move the caret; each edit dispatches CHANGE.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextFormat.h"
#include "runtime/text/TextLayout.h"

namespace rt {

class TextField : public Bitmap {
public:
    TextField();
    ~TextField() override;

    // --- content ---
    void setText(std::string utf8);       // plain text in the default format
    void setHtmlText(std::string markup);  // markup styled by the style sheet
    // The text shown, without markup: paragraphs and line breaks as '\r'.
    std::string text() const;
    // The markup last set; empty while the field holds plain text.
    const std::string& htmlText() const { return isHtml_ ? source_ : empty_; }
    // Read when markup is laid out; a change to the sheet shows at the next drawing.
    void setStyleSheet(std::shared_ptr<const StyleSheet> sheet);
    const std::shared_ptr<const StyleSheet>& styleSheet() const { return sheet_; }
    // Format of plain text, and of markup where the sheet says nothing.
    void setDefaultTextFormat(const TextFormat& format);
    const TextFormat& defaultTextFormat() const { return format_; }
    // Repairs made to the markup and style values that could not be read.
    const std::vector<std::string>& warnings() const;

    // --- the box, in own pixels: text wraps to its width and is clipped to it ---
    void setBoxSize(double width, double height);
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    // Room kept clear inside the box's left, top and right edges: lines wrap to the
    // width left between.
    void setPadding(const TextPadding& padding);
    const TextPadding& padding() const { return padding_; }
    void setWordWrap(bool wrap);
    bool wordWrap() const { return wordWrap_; }
    // A single-line field shows paragraphs and line breaks as spaces, unwrapped.
    void setMultiline(bool multiline);
    bool multiline() const { return multiline_; }
    void setBackground(std::optional<std::uint32_t> rgb);
    void setBorder(std::optional<std::uint32_t> rgb);

    // Extent of the laid-out text, gutters not counted.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Where the lines lie in the box (TextLayout::linesBounds).
    Rect linesBounds() const;

    // --- editing ---
    void setEditable(bool editable);
    bool editable() const { return editable_; }
    // Whether a touch gives an editable field the keyboard focus.
    void setSelectable(bool selectable) { selectable_ = selectable; }
    bool selectable() const { return selectable_; }
    void setMaxChars(std::size_t max);  // 0: no limit
    std::size_t maxChars() const { return maxChars_; }
    std::size_t caretIndex() const { return caret_; }  // in characters
    void setCaretIndex(std::size_t index);
    bool hasFocus() const;

    // --- drawing ---
    bool isInteractive() const override { return true; }
    Rect ownBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    bool ownHitTest(Point local) const override { return ownBounds().contains(local); }
    void prepareForDrawing() override;
    // Lays the text out at one call and draws its picture at the next.
    bool prepareStepForDrawing() override;
    // Picture pixels per own pixel wanted where the field now stands.
    double wantedPixelScale() const;

private:
    void contentChanged();
    void decorChanged();
    void ensureLayout() const;
    bool layoutStale() const;
    bool pictureCurrent(double scale, bool focus) const;
    void insertText(const std::string& typed);
    void onKey(const std::string& key);
    void edited();
    std::size_t caretByte() const;

    std::string source_;
    bool isHtml_ = false;
    std::shared_ptr<const StyleSheet> sheet_;
    TextFormat format_;
    double boxWidth_ = 100;
    double boxHeight_ = 100;
    TextPadding padding_;
    bool wordWrap_ = false;
    bool multiline_ = false;
    std::optional<std::uint32_t> background_;
    std::optional<std::uint32_t> border_;
    bool editable_ = false;
    bool selectable_ = true;
    std::size_t maxChars_ = 0;
    std::size_t caret_ = 0;
    double scrollX_ = 0;

    std::uint64_t contentVersion_ = 1;
    std::uint64_t decorVersion_ = 1;
    // Layout cache, rebuilt on demand by const readers.
    mutable std::unique_ptr<TextLayout> layout_;
    mutable std::uint64_t layoutVersion_ = 0;
    mutable std::uint64_t layoutSheetVersion_ = 0;
    mutable std::vector<std::string> warnings_;
    mutable std::string shownText_;
    // What the picture shows.
    std::uint64_t drawnLayout_ = 0;
    std::uint64_t drawnDecor_ = 0;
    bool drawnFocus_ = false;
    double drawnScale_ = 0;
    mutable std::uint64_t layoutBuilds_ = 0;
    inline static const std::string empty_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace rt
