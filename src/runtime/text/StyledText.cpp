/*
 * Turns markup tokens or plain text into paragraphs of formatted runs for the layout. For markup,
 * a Styler walks the tokens with a stack of frames: an opening tag derives its format from the
 * frame below, text is added in the top frame's format, and a closing tag pops it. White space is
 * collapsed through flags that outlive a single token, so a space at the end of one element still
 * counts in the next. Plain text takes a simpler path that keeps its spaces, and joinIntoOneLine
 * can flatten the result of either.
 */
#include "runtime/text/StyledText.h"

#include "runtime/common/Utf8.h"

namespace rt {

namespace {

// Built anew rather than replaced in place: g++ 12 at -O3 reports a false overlap in
// std::string::replace with a longer needle than its replacement.
std::string lineBreaksAs(std::string_view text, std::string_view with) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(LINE_SEPARATOR, from)) != std::string_view::npos; from = at + LINE_SEPARATOR.size()) {
        out.append(text.substr(from, at - from));
        out.append(with);
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

std::string TextParagraph::plainText() const {
    std::string out;
    for (const auto& run : runs) out += run.text;
    return out;
}

std::string StyledText::plainText() const {
    std::string out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += '\r';
        // Breaks inside a paragraph and ends of paragraphs both come out as '\r', so "a", break,
        // "b" reads the same as two paragraphs "a" and "b".
        out += lineBreaksAs(paragraphs[i].plainText(), "\r");
    }
    return out;
}

namespace {

// Text in the same format as the last run is merged into it, so elements that change nothing do
// not split runs. Empty text adds no run, so a paragraph with runs has text or a break in it.
void appendRun(TextParagraph& paragraph, std::string_view text, const TextFormat& format) {
    if (text.empty()) return;
    if (!paragraph.runs.empty() && paragraph.runs.back().format == format)
        paragraph.runs.back().text += text;
    else
        paragraph.runs.push_back({std::string(text), format});
}

// The no-break space U+00A0 is in none of these three sets, so it survives as an ordinary
// character. Tab, line feed and carriage return also fall in isDropped's range, so callers must
// test for them first.
bool isCollapsibleSpace(std::uint32_t cp) { return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\f'; }
bool isLineBreak(std::uint32_t cp) { return cp == '\r' || cp == 0x2028 || cp == 0x2029; }
bool isDropped(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

// Builds paragraphs from markup tokens, one element frame per open tag.
class Styler {
public:
    Styler(const StyleSheet* sheet, const TextFormat& defaults) : sheet_(sheet) {
        // The root frame holds the defaults and is never popped, which keeps frames_.back() valid
        // for text outside any element.
        frames_.push_back({defaults, false, false, {}, {}, {}, {}});
    }

    StyledText run(const MarkupDocument& doc) {
        out_.warnings = doc.warnings;
        for (const auto& token : doc.tokens) {
            switch (token.kind) {
            case MarkupToken::Kind::Open: open(token); break;
            case MarkupToken::Kind::Close: close(); break;
            case MarkupToken::Kind::LineBreak:
                if (!hidden()) lineBreak();
                frames_.back().lastChildTag = "br";  // an element between two siblings
                frames_.back().lastChildClass.clear();
                break;
            case MarkupToken::Kind::Text:
                if (!hidden()) text(token.text);
                break;
            }
        }
        // Moves the result out, so a Styler serves for one run only.
        return std::move(out_);
    }

private:
    struct Frame {
        TextFormat format;
        bool block;
        bool hidden = false;
        std::string tag, cssClass;
        // The element closed last among this one's children ("" before the first).
        std::string lastChildTag, lastChildClass;
    };

    bool hidden() const { return frames_.back().hidden; }
    const TextFormat& format() const { return frames_.back().format; }

    // Applies one named style if the sheet has it. The display value is passed on from style to
    // style, so the tag's choice is the starting point for its class and then for the sibling
    // styles.
    void applyNamed(TextFormat& f, const std::string& name, TextDisplay& display) {
        if (!sheet_) return;
        if (const TextStyle* style = sheet_->getStyle(name)) {
            std::vector<std::string> problems;
            applyStyle(f, *style, &problems);
            for (auto& p : problems) out_.warnings.push_back("style " + name + ": " + p);
            display = displayOf(*style, display);
        }
    }

    void open(const MarkupToken& token) {
        const std::string& tag = token.text;
        // Format and hidden flag start as copies of the parent's. Since hidden is only ever or-ed
        // below, an element inside a hidden one stays hidden whatever its own display says.
        Frame frame{format(), false, hidden(), tag, token.cssClass, {}, {}};
        if (tag == "b" || tag == "strong") frame.format.bold = true;
        if (tag == "i" || tag == "em") frame.format.italic = true;
        if (tag == "u") frame.format.underline = true;
        TextDisplay display = tag == "p" ? TextDisplay::Block : TextDisplay::Inline;
        applyNamed(frame.format, tag, display);
        if (!token.cssClass.empty()) applyNamed(frame.format, "." + token.cssClass, display);
        applySiblingStyles(frame, display);
        frame.hidden = frame.hidden || display == TextDisplay::None;
        frame.block = display == TextDisplay::Block;
        frames_.push_back(frame);
        // A visible block starts its paragraph at once, so an element without content still yields
        // an empty paragraph. A space left over from before the block is forgotten.
        if (frame.block && !frame.hidden) {
            out_.paragraphs.push_back({frame.format, {}});
            inParagraph_ = true;
            pendingSpace_ = false;
        }
    }

    // Styles for an element that follows a sibling: tag after tag first, class after
    // class last, so the most particular one wins.
    void applySiblingStyles(Frame& frame, TextDisplay& display) {
        // The new frame is not pushed yet, so the top of the stack is still the parent. Text
        // between two elements does not reset lastChildTag, so they still count as neighbours.
        const Frame& parent = frames_.back();
        if (parent.lastChildTag.empty()) return;
        std::vector<std::string> before{parent.lastChildTag}, after{frame.tag};
        if (!parent.lastChildClass.empty()) before.push_back("." + parent.lastChildClass);
        if (!frame.cssClass.empty()) after.push_back("." + frame.cssClass);
        for (const auto& b : before)
            for (const auto& a : after) applyNamed(frame.format, b + "+" + a, display);
    }

    void close() {
        if (frames_.size() <= 1) return;  // balanced by the reader; kept safe regardless
        bool endsParagraph = frames_.back().block && !frames_.back().hidden;
        // Taken out before the pop destroys the frame; the parent then remembers them for the next
        // sibling.
        std::string tag = std::move(frames_.back().tag), cssClass = std::move(frames_.back().cssClass);
        frames_.pop_back();
        frames_.back().lastChildTag = std::move(tag);
        frames_.back().lastChildClass = std::move(cssClass);
        if (endsParagraph) {
            // Text that follows an inner block within an outer one therefore starts a new
            // paragraph instead of running on in the inner block's.
            inParagraph_ = false;
            pendingSpace_ = false;
        }
    }

    // Text or a break outside a block gets a paragraph here on demand, in the format of the
    // innermost open element.
    TextParagraph& paragraph() {
        if (!inParagraph_) {
            out_.paragraphs.push_back({format(), {}});
            inParagraph_ = true;
        }
        return out_.paragraphs.back();
    }

    // Drops the space before the break, and afterBreak_ makes text() drop those after it: "a <br>
    // b" becomes "a", break, "b".
    void lineBreak() {
        appendRun(paragraph(), LINE_SEPARATOR, format());
        pendingSpace_ = false;
        afterBreak_ = true;
    }

    // Collects visible characters in pending and adds them as one run at a line break or at the
    // end. White space only sets pendingSpace_; the space is written when a visible character
    // follows on the same line, so spaces at the start or end of a line vanish.
    void text(const std::string& raw) {
        std::string clean = utf8::sanitized(raw);
        std::string pending;
        auto flush = [&] {
            if (!pending.empty()) appendRun(paragraph(), pending, format());
            pending.clear();
        };
        for (std::size_t pos = 0; pos < clean.size();) {
            std::size_t start = pos;
            std::uint32_t cp = utf8::next(clean, pos);
            if (isLineBreak(cp)) {
                flush();
                lineBreak();
            } else if (isCollapsibleSpace(cp)) {
                pendingSpace_ = true;
            } else if (!isDropped(cp)) {
                // Read before afterBreak_ is cleared below. For "a <b>b</b>" the space is still
                // pending when "b" arrives, pending is empty and the line has text, so the earlier
                // run becomes "a ".
                bool lineHasText = inParagraph_ && !afterBreak_ && !out_.paragraphs.back().runs.empty();
                // A space between elements stays with the text before it, so an
                // underline or a background does not start with it.
                if (pendingSpace_ && !pending.empty())
                    pending += ' ';
                else if (pendingSpace_ && lineHasText)
                    out_.paragraphs.back().runs.back().text += ' ';
                pendingSpace_ = false;
                afterBreak_ = false;
                pending.append(clean, start, pos - start);
            }
        }
        flush();
    }

    const StyleSheet* sheet_;
    std::vector<Frame> frames_;
    StyledText out_;
    bool inParagraph_ = false;
    bool pendingSpace_ = false;
    bool afterBreak_ = false;
};

}  // namespace

StyledText styleMarkup(const MarkupDocument& doc, const StyleSheet* sheet, const TextFormat& defaults) {
    return Styler(sheet, defaults).run(doc);
}

// There is at least one paragraph, even for empty text, and a final line end leaves an empty one:
// "a\n" gives "a" and "". U+2028 stays in the run as a break within the paragraph.
StyledText plainStyledText(std::string_view utf8Text, const TextFormat& format) {
    StyledText out;
    out.paragraphs.push_back({format, {}});
    std::string clean = utf8::sanitized(utf8Text);
    std::string line;
    for (std::size_t pos = 0; pos < clean.size();) {
        std::size_t start = pos;
        std::uint32_t cp = utf8::next(clean, pos);
        if (cp == '\r' || cp == '\n' || cp == 0x2029) {
            // Skips the line feed of a CR LF pair, which would otherwise start a second paragraph.
            if (cp == '\r' && pos < clean.size() && clean[pos] == '\n') ++pos;
            appendRun(out.paragraphs.back(), line, format);
            line.clear();
            out.paragraphs.push_back({format, {}});
        } else if (cp == '\t' || cp == 0x2028 || !isDropped(cp)) {
            line.append(clean, start, pos - start);
        }
    }
    appendRun(out.paragraphs.back(), line, format);
    return out;
}

// The joined paragraph takes the first one's format. Paragraphs without runs add no space, so "a",
// "" and "b" become "a b". Without paragraphs nothing changes.
void joinIntoOneLine(StyledText& text) {
    if (text.paragraphs.empty()) return;
    TextParagraph joined{text.paragraphs.front().format, {}};
    for (std::size_t i = 0; i < text.paragraphs.size(); ++i) {
        auto& runs = text.paragraphs[i].runs;
        if (i > 0 && !runs.empty()) appendRun(joined, " ", runs.front().format);
        for (auto& run : runs) {
            appendRun(joined, lineBreaksAs(run.text, " "), run.format);
        }
    }
    text.paragraphs.assign(1, std::move(joined));
}

}  // namespace rt
