/*
 * Turns markup into a flat list of text, open, close and line break tokens, with warnings for what
 * is malformed. One pass collects characters in a buffer, which is flushed as a text token before
 * another kind of token is added, so the order of the source is kept. A stack of open tag names
 * pairs every open token with a close token, whatever the input leaves out. Markup or entities
 * that cannot be read mostly stay in the text as they were written.
 */
#include "runtime/text/Markup.h"

#include <cctype>

#include "runtime/text/CssText.h"
#include "runtime/common/Utf8.h"

namespace rt {

namespace {

struct Entity {
    const char* name;
    std::uint32_t codePoint;
};
constexpr Entity kEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
};

// The cast is needed because isalnum is undefined for negative values, which bytes above 0x7F can
// have as plain char.
bool isTagNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
}

class MarkupReader {
public:
    explicit MarkupReader(std::string_view text) : text_(text) {}

    MarkupDocument run() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            // When the reader returns false it has not moved pos_, so the character falls through
            // and is added as ordinary text.
            if (c == '<' && readMarkup()) continue;
            if (c == '&' && readEntity()) continue;
            text_buffer_ += c;
            ++pos_;
        }
        flushText();
        // Closes from the innermost tag outwards, after the last text has been flushed into it.
        while (!open_.empty()) {
            warn("<" + open_.back() + "> never closed; closed at the end");
            closeTop();
        }
        return std::move(doc_);
    }

private:
    void warn(std::string what) { doc_.warnings.push_back(std::move(what)); }

    void flushText() {
        if (text_buffer_.empty()) return;
        if (!doc_.tokens.empty() && doc_.tokens.back().kind == MarkupToken::Kind::Text)
            doc_.tokens.back().text += text_buffer_;
        else
            doc_.tokens.push_back({MarkupToken::Kind::Text, std::move(text_buffer_), {}});
        // A moved-from string has no guaranteed content, so it is emptied explicitly before it is
        // used again.
        text_buffer_.clear();
    }

    void push(MarkupToken::Kind kind, std::string name, std::string cssClass = {}) {
        flushText();
        doc_.tokens.push_back({kind, std::move(name), std::move(cssClass)});
    }

    void closeTop() {
        push(MarkupToken::Kind::Close, open_.back());
        open_.pop_back();
    }

    // "&amp;", "&#65;", "&#x41;"; false leaves the '&' to be read as text.
    bool readEntity() {
        constexpr std::size_t kLongestEntity = 12;
        // The ';' must come within 12 characters after the '&', which leaves at most 11 for the
        // name. A semicolon further on in the sentence is not taken for the end of an entity.
        std::size_t semi = text_.substr(0, pos_ + 1 + kLongestEntity).find(';', pos_ + 1);
        if (semi == std::string_view::npos) {
            warn("'&' that starts no character entity; kept as text");
            return false;
        }
        std::string_view name = text_.substr(pos_ + 1, semi - pos_ - 1);
        std::uint32_t cp = 0;
        bool known = false;
        if (name.size() > 1 && name[0] == '#') {
            // "&#x;" is too short to count as hexadecimal, so its 'x' is tried as a decimal digit
            // and the entity is refused.
            bool hex = name.size() > 2 && css::lower(name[1]) == 'x';
            std::string_view digits = name.substr(hex ? 2 : 1);
            known = !digits.empty();
            for (char d : digits) {
                int v = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(d)) ? css::lower(d) - 'a' + 10
                                                                               : -1;
                if (v < 0) known = false;
                if (!known) break;
                // For "&#x41;" cp becomes 4, then 4 * 16 + 1 = 65, the letter A.
                cp = cp * (hex ? 16 : 10) + std::uint32_t(v);
                if (cp > 0x10FFFF) cp = 0x110000;  // stays out of range, no overflow
            }
            // Zero, surrogates and numbers above 0x10FFFF are well formed but name no character,
            // so they become U+FFFD instead of staying as text.
            if (known && (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
                warn("character entity &" + std::string(name) + "; names no character; replaced");
                cp = 0xFFFD;
            }
        } else {
            // Names are compared exactly, so "&AMP;" is unknown.
            for (const auto& e : kEntities)
                if (name == e.name) {
                    cp = e.codePoint;
                    known = true;
                }
        }
        if (!known) {
            warn("unknown character entity &" + std::string(name) + "; kept as text");
            return false;
        }
        // The character goes straight to the text buffer, so a '<' written as "&lt;" is not read
        // as the start of a tag.
        utf8::append(text_buffer_, cp);
        pos_ = semi + 1;
        return true;
    }

    // A tag, comment or CDATA section at '<'; false leaves the '<' to be read as text.
    bool readMarkup() {
        if (text_.compare(pos_, 4, "<!--") == 0) {
            std::size_t end = text_.find("-->", pos_ + 4);
            if (end == std::string_view::npos) {
                warn("comment never closed; the rest of the text dropped");
                pos_ = text_.size();
            } else {
                pos_ = end + 3;
            }
            return true;
        }
        if (text_.compare(pos_, 9, "<![CDATA[") == 0) {
            std::size_t end = text_.find("]]>", pos_ + 9);
            // An unclosed section runs to the end of the text. Its content is copied as it stands,
            // with tags and entities left undecoded.
            std::size_t stop = end == std::string_view::npos ? text_.size() : end;
            text_buffer_.append(text_.substr(pos_ + 9, stop - pos_ - 9));
            pos_ = end == std::string_view::npos ? text_.size() : end + 3;
            return true;
        }
        bool closing = pos_ + 1 < text_.size() && text_[pos_ + 1] == '/';
        std::size_t p = pos_ + (closing ? 2 : 1);
        std::size_t nameStart = p;
        while (p < text_.size() && isTagNameChar(text_[p])) ++p;
        // A name must begin with a letter, so "a < b" and "<3" remain text.
        if (p == nameStart || !std::isalpha(static_cast<unsigned char>(text_[nameStart]))) {
            warn("'<' that starts no tag; kept as text");
            return false;
        }
        std::string name = css::lowered(text_.substr(nameStart, p - nameStart));
        std::string cssClass;
        bool selfClosing = false;
        // Works on p and leaves pos_ alone; if the tag turns out to have no end, everything after
        // its '<' is read again as text.
        if (!readAttributes(p, cssClass, selfClosing)) {
            warn("<" + name + " never ends with '>'; kept as text");
            return false;
        }
        pos_ = p;
        if (closing)
            close(name);
        else if (name == "br")
            push(MarkupToken::Kind::LineBreak, {});
        else {
            push(MarkupToken::Kind::Open, name, std::move(cssClass));
            open_.push_back(name);
            // A self-closing tag yields an open and a close token, so it looks like an empty pair.
            // A "br" never enters the stack and needs no close.
            if (selfClosing) closeTop();
        }
        return true;
    }

    // Reads up to and past the tag's '>' from p; false when there is none.
    bool readAttributes(std::size_t& p, std::string& cssClass, bool& selfClosing) {
        for (;;) {
            while (p < text_.size() && css::isSpace(text_[p])) ++p;
            // A '<' before the closing '>' means that this tag was never finished and another may
            // start there.
            if (p >= text_.size() || text_[p] == '<') return false;
            if (text_[p] == '>') {
                ++p;
                return true;
            }
            if (text_[p] == '/') {
                selfClosing = true;
                ++p;
                continue;
            }
            std::size_t nameStart = p;
            while (p < text_.size() && !css::isSpace(text_[p]) && text_[p] != '=' && text_[p] != '>' &&
                   text_[p] != '/' && text_[p] != '<')
                ++p;
            std::string attr = css::lowered(text_.substr(nameStart, p - nameStart));
            // Only '=' can get here with an empty name. Taking it as the name moves p on, without
            // which the loop would not end.
            if (attr.empty()) attr = std::string(1, text_[p++]);  // a stray character
            while (p < text_.size() && css::isSpace(text_[p])) ++p;
            std::string value;
            if (p < text_.size() && text_[p] == '=') {
                ++p;
                while (p < text_.size() && css::isSpace(text_[p])) ++p;
                if (p < text_.size() && (text_[p] == '"' || text_[p] == '\'')) {
                    // Inside quotes a '>' or '<' is part of the value; without a closing quote the
                    // whole tag is given up.
                    std::size_t end = text_.find(text_[p], p + 1);
                    if (end == std::string_view::npos) return false;
                    value = text_.substr(p + 1, end - p - 1);
                    p = end + 1;
                } else {
                    std::size_t start = p;
                    while (p < text_.size() && !css::isSpace(text_[p]) && text_[p] != '>' && text_[p] != '<') ++p;
                    // A slash belongs to an unquoted value, so in "<a href=x/>" the value is "x/"
                    // and the tag stays open.
                    value = text_.substr(start, p - start);
                }
            }
            // Other attributes are read only to get past them; if class is repeated, the last one
            // counts.
            if (attr == "class") cssClass = std::string(css::trimmed(value));
        }
    }

    // Looks down the stack for the nearest tag of that name. With b and i open, "</b>" finds depth
    // 1, closes i with a warning and then b; a later "</i>" finds nothing and is dropped.
    void close(const std::string& name) {
        std::size_t depth = open_.size();
        while (depth > 0 && open_[depth - 1] != name) --depth;
        if (depth == 0) {
            warn("</" + name + "> closes nothing; dropped");
            return;
        }
        while (open_.size() > depth) {
            warn("<" + open_.back() + "> never closed; closed by </" + name + ">");
            closeTop();
        }
        closeTop();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string text_buffer_;
    std::vector<std::string> open_;
    MarkupDocument doc_;
};

}  // namespace

// Each call uses its own reader, because run() moves the finished document out of it.
MarkupDocument parseMarkup(std::string_view markup) { return MarkupReader(markup).run(); }

}  // namespace rt
