/*
 * Shows text as a bitmap that is rebuilt lazily in two stages. Setters store a value and raise
 * contentVersion_ or decorVersion_; ensureLayout rebuilds the layout when the content or the
 * sheet's version has moved, and prepareForDrawing redraws the picture when layout, decoration,
 * focus or scale has. Key, text and touch events edit source_ or move the caret, which is counted
 * in characters and turned into a byte offset where the string is touched.
 */
#include "runtime/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Stage.h"
#include "runtime/text/StyledText.h"
#include "runtime/text/TextLayout.h"
#include "runtime/common/Utf8.h"

namespace rt {

namespace {

// Bigger pictures than this are not made; text beyond it is drawn softer instead.
constexpr double kMaxPictureSide = 4096;

// What an editable field can hold: one line, no control characters.
std::string asOneLine(std::string_view text) {
    // A CR LF pair gives one space, so "a\r\nb" becomes "a b". Tabs stay, other control characters
    // are dropped.
    std::string clean = utf8::sanitized(text);
    std::string out;
    for (std::size_t pos = 0; pos < clean.size();) {
        std::size_t start = pos;
        std::uint32_t cp = utf8::next(clean, pos);
        if (cp == '\r' && pos < clean.size() && clean[pos] == '\n') ++pos;
        if (cp == '\r' || cp == '\n' || cp == 0x2028 || cp == 0x2029)
            out += ' ';
        else if (cp == '\t' || !(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)))
            out.append(clean, start, pos - start);
    }
    return out;
}

}  // namespace

TextField::TextField() : Bitmap(nullptr, true) {
    setSnapsToPixels(true);
    // The listeners are added once and test editable_ at each event, so switching it needs no
    // adding or removing.
    addEventListener(EventType::KEY_DOWN, [this](Event& e) {
        if (editable_) onKey(static_cast<KeyEvent&>(e).key);
    });
    addEventListener(EventType::TEXT_INPUT, [this](Event& e) {
        if (editable_) insertText(static_cast<KeyEvent&>(e).text);
    });
    addEventListener(EventType::TOUCH_DOWN, [this](Event& e) {
        if (!editable_ || !selectable_ || !stage()) return;
        auto& touch = static_cast<TouchEvent&>(e);
        ensureLayout();
        // An editable field is laid out as one line, hence paragraph 0. Adding scrollX_ undoes the
        // shift the text was drawn with, and the byte found is then converted to a character index
        // for caret_.
        std::size_t byte = layout_->indexAt(0, touch.localX + scrollX_, touch.localY);
        caret_ = utf8::length(std::string_view(source_).substr(0, byte));
        stage()->setFocus(shared_from_this());
        decorChanged();
    });
    // Focus affects only whether the caret is drawn, so the picture is redone but the layout kept.
    addEventListener(EventType::FOCUS_IN, [this](Event&) { decorChanged(); });
    addEventListener(EventType::FOCUS_OUT, [this](Event&) { decorChanged(); });
}

TextField::~TextField() = default;

void TextField::contentChanged() {
    ++contentVersion_;
    markChanged();
}

void TextField::decorChanged() {
    ++decorVersion_;
    markChanged();
}

void TextField::setText(std::string utf8Text) {
    source_ = editable_ ? asOneLine(utf8Text) : std::move(utf8Text);
    isHtml_ = false;
    caret_ = utf8::length(source_);
    contentChanged();
}

void TextField::setHtmlText(std::string markup) {
    source_ = std::move(markup);
    isHtml_ = true;
    contentChanged();
}

std::string TextField::text() const {
    // Plain text is returned as stored, without a layout. For markup the layout must be current,
    // because shownText_ is made along with it.
    if (!isHtml_) return source_;
    ensureLayout();
    return shownText_;
}

// Must count as a content change of its own: the new sheet may happen to have the same version
// number as the old one, which layoutStale could not tell apart.
void TextField::setStyleSheet(std::shared_ptr<const StyleSheet> sheet) {
    sheet_ = std::move(sheet);
    contentChanged();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    format_ = format;
    contentChanged();
}

const std::vector<std::string>& TextField::warnings() const {
    ensureLayout();
    return warnings_;
}

void TextField::setBoxSize(double width, double height) {
    // NaN, infinite and negative sizes become 0. Setting the same size again returns early and so
    // costs no new layout.
    width = std::isfinite(width) ? std::max(0.0, width) : 0;
    height = std::isfinite(height) ? std::max(0.0, height) : 0;
    if (width == boxWidth_ && height == boxHeight_) return;
    boxWidth_ = width;
    boxHeight_ = height;
    contentChanged();
}

void TextField::setPadding(const TextPadding& padding) {
    if (padding == padding_) return;
    padding_ = padding;
    contentChanged();
}

void TextField::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    contentChanged();
}

void TextField::setMultiline(bool multiline) {
    multiline_ = multiline;
    contentChanged();
}

void TextField::setBackground(std::optional<std::uint32_t> rgb) {
    background_ = rgb;
    decorChanged();
}

void TextField::setBorder(std::optional<std::uint32_t> rgb) {
    border_ = rgb;
    decorChanged();
}

bool TextField::layoutStale() const {
    return !layout_ || layoutVersion_ != contentVersion_ || layoutSheetVersion_ != (sheet_ ? sheet_->version() : 0);
}

// Callable from const getters because it only refreshes cached results. The text is joined before
// shownText_ is taken, so that text matches what is laid out. Raising layoutBuilds_ at the end is
// what tells pictureCurrent that the picture is out of date.
void TextField::ensureLayout() const {
    if (!layoutStale()) return;
    std::uint64_t sheetVersion = sheet_ ? sheet_->version() : 0;
    StyledText styled = isHtml_ ? styleMarkup(parseMarkup(source_), sheet_.get(), format_)
                                : plainStyledText(source_, format_);
    bool oneLine = !multiline_ || editable_;
    if (oneLine) joinIntoOneLine(styled);
    warnings_ = std::move(styled.warnings);
    shownText_ = styled.plainText();
    layout_ = std::make_unique<TextLayout>(styled, boxWidth_, wordWrap_ && !oneLine, padding_);
    layoutVersion_ = contentVersion_;
    layoutSheetVersion_ = sheetVersion;
    ++layoutBuilds_;
}

double TextField::textWidth() const {
    ensureLayout();
    return layout_->textWidth();
}

double TextField::textHeight() const {
    ensureLayout();
    return layout_->textHeight();
}

Rect TextField::linesBounds() const {
    ensureLayout();
    return layout_->linesBounds();
}

int TextField::numLines() const {
    ensureLayout();
    return layout_->numLines();
}

void TextField::setEditable(bool editable) {
    if (editable == editable_) return;
    editable_ = editable;
    if (editable_) {
        // text() has to run while isHtml_ still describes the old source, so that markup yields
        // its visible text and not its tags. Switching editing off again leaves this plain text in
        // place.
        source_ = asOneLine(text());
        isHtml_ = false;
        caret_ = utf8::length(source_);
    }
    contentChanged();
}

void TextField::setMaxChars(std::size_t max) { maxChars_ = max; }

void TextField::setCaretIndex(std::size_t index) {
    // An index beyond the end is clamped to the position after the last character.
    caret_ = std::min(index, utf8::length(source_));
    decorChanged();
}

bool TextField::hasFocus() const {
    const Stage* s = stage();
    return s && s->focus() == this;
}

std::size_t TextField::caretByte() const { return utf8::offsetOf(source_, caret_); }

// Callers update both source_ and caret_ first, so a listener to the change event sees a
// consistent field and gets a fresh layout if it asks for measurements.
void TextField::edited() {
    contentChanged();
    Event change(EventType::CHANGE, true);
    dispatchEvent(change);
}

void TextField::insertText(const std::string& typed) {
    std::string add = asOneLine(typed);
    std::size_t length = utf8::length(source_);
    std::size_t addLength = utf8::length(add);
    // A limit of 0 means none. With a limit of 10 and 8 characters present, typing 5 inserts the
    // first 2; a full field ignores the input.
    if (maxChars_ > 0) {
        if (length >= maxChars_) return;
        if (length + addLength > maxChars_) {
            addLength = maxChars_ - length;
            add.resize(utf8::offsetOf(add, addLength));
        }
    }
    if (add.empty()) return;
    // The insertion point comes from the old caret, so caret_ may move only afterwards.
    source_.insert(caretByte(), add);
    caret_ += addLength;
    edited();
}

void TextField::onKey(const std::string& key) {
    std::size_t length = utf8::length(source_);
    // The tests on caret_ keep the unsigned index from going below 0 or past the end. Offsets are
    // looked up for whole characters, so erasing one of two bytes removes both.
    if (key == "BackSpace" && caret_ > 0) {
        std::size_t from = utf8::offsetOf(source_, caret_ - 1);
        source_.erase(from, caretByte() - from);
        --caret_;
        edited();
    } else if (key == "Delete" && caret_ < length) {
        std::size_t from = caretByte();
        source_.erase(from, utf8::offsetOf(source_, caret_ + 1) - from);
        edited();
    } else if (key == "Left" && caret_ > 0) {
        setCaretIndex(caret_ - 1);
    } else if (key == "Right" && caret_ < length) {
        setCaretIndex(caret_ + 1);
    } else if (key == "Home") {
        setCaretIndex(0);
    } else if (key == "End") {
        setCaretIndex(length);
    }
}

double TextField::wantedPixelScale() const {
    Matrix m = concatenatedMatrix();
    // The longer of the two transformed axes decides, so a picture stretched unevenly is sharp
    // enough in both directions.
    double s = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (!std::isfinite(s) || s <= 0) s = 1;
    // Steps of 1/64 keep pictures the same from run to run and through tiny changes.
    double stepped = std::round(s * 64) / 64;
    // Keeps both sides within the maximum: a box 5000 wide is limited to 0.8192. A scale of 1.3 is
    // stepped to 83/64 = 1.296875; one too small to reach a step, or over the limit, skips the
    // stepping.
    double limit = std::min(kMaxPictureSide / std::max(1.0, boxWidth_), kMaxPictureSide / std::max(1.0, boxHeight_));
    return stepped > 0 && stepped <= limit ? stepped : std::min(s, limit);
}

bool TextField::pictureCurrent(double scale, bool focus) const {
    // Redrawn when the scale moves by more than a hair, so a tween of the scale does
    // not redraw on every frame for a change nobody sees.
    bool scaleKept = drawnScale_ > 0 && std::abs(scale - drawnScale_) <= drawnScale_ * 0.01;
    return bitmapData() && drawnLayout_ == layoutBuilds_ && drawnDecor_ == decorVersion_ && drawnFocus_ == focus &&
           scaleKept;
}

// Does at most one stage per call, the layout or the picture, so the work can be spread out. True
// means something was done and another call may be needed; false means the picture is current.
bool TextField::prepareStepForDrawing() {
    if (layoutStale()) {
        ensureLayout();
        return true;
    }
    if (pictureCurrent(wantedPixelScale(), editable_ && hasFocus())) return false;
    prepareForDrawing();
    return true;
}

void TextField::prepareForDrawing() {
    ensureLayout();
    double scale = wantedPixelScale();
    bool focus = editable_ && hasFocus();
    if (pictureCurrent(scale, focus)) return;

    TextDecor decor;
    decor.boxWidth = boxWidth_;
    decor.boxHeight = boxHeight_;
    decor.background = background_;
    decor.border = border_;
    if (editable_) {
        Rect caret = layout_->caretRect(0, caretByte());
        // Scroll just enough to keep the caret inside the box.
        double right = boxWidth_ - TextLayout::GUTTER;
        // With right at 98 and no scroll yet, a caret at 130 sets scrollX_ to 32. The left test
        // comes second and so wins in a box too narrow for both; scrolling never goes below 0.
        if (caret.x - scrollX_ > right) scrollX_ = caret.x - right;
        if (caret.x - scrollX_ < TextLayout::GUTTER) scrollX_ = std::max(0.0, caret.x - TextLayout::GUTTER);
        decor.scrollX = scrollX_;
        if (focus) {
            // A caret without a height of its own takes the font size, or it would not be visible.
            if (caret.height <= 0) caret.height = format_.size;
            decor.caret = caret;
            decor.caretColor = format_.color;
        }
    }

    // Rounds up so that a fraction of a pixel at the edge is not cut off, and gives at least 1, so
    // an empty box still has a valid picture.
    auto side = [&](double box) { return int(std::clamp(std::ceil(box * scale), 1.0, kMaxPictureSide)); };
    int width = side(boxWidth_);
    int height = side(boxHeight_);
    BitmapDataPtr picture = bitmapData();
    // A picture of the right size is reused, and cleared first so that the old text does not show
    // through.
    if (!picture || picture->width() != width || picture->height() != height)
        picture = std::make_shared<BitmapData>(width, height, true, 0x00000000);
    else
        picture->fillRect({0, 0, width, height}, 0x00000000);
    layout_->render({picture->data(), width, height, picture->stride()}, scale, decor);
    picture->markChanged();
    setPixelScale(scale);
    setBitmapData(picture);

    // Records what the picture was made from; pictureCurrent compares against these four, and
    // without them every call would draw again.
    drawnLayout_ = layoutBuilds_;
    drawnDecor_ = decorVersion_;
    drawnFocus_ = focus;
    drawnScale_ = scale;
}

}  // namespace rt
