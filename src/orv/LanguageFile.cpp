/*
 * Looks up sentences and paragraphs in a parsed language file and puts the reader's name and
 * special characters into them. The finders walk down by element name and id and return the
 * content through elementContent. replaceTokens escapes the name first, then runs one replacement
 * pass per token over the growing text.
 */
#include "orv/LanguageFile.h"

#include <cctype>

namespace orv {

namespace {

// The length test keeps the loop inside text. tolower is undefined for negative values, hence the
// casts to unsigned char for bytes above 127.
bool equalsIgnoringCase(const std::string& text, std::size_t at, const std::string& token) {
    if (at + token.size() > text.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(token[i])))
            return false;
    return true;
}

// Goes through text once and never looks at what it has inserted. The token must not be empty, as
// a match moves i on by the token's length.
std::string replaceAllIgnoringCase(const std::string& text, const std::string& token, const std::string& by) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (equalsIgnoringCase(text, i, token)) {
            out += by;
            i += token.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

std::string elementContent(const rt::xml::Element& e) {
    if (!e) return {};
    return e.hasChildElements() ? e.innerXml() : e.text();
}

std::string findSentence(const rt::xml::Document& doc, const std::string& id) {
    return elementContent(doc.root().child("sentences").childWith("sentence", "id", id));
}

std::string findParagraph(const rt::xml::Document& doc, const std::string& idPage, const std::string& idPar) {
    return elementContent(doc.root().child("pages").childWith("page", "id", idPage).childWith("par", "id", idPar));
}

std::string escapeUserName(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Markup folds blanks at the ends and runs of them; the name keeps every one.
        if (c == ' ' && (i == 0 || i + 1 == name.size() || name[i - 1] == ' ')) {
            out += "&#160;";
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '#': out += "&#35;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string replaceTokens(const std::string& paragraph, const std::string& userName) {
    // The name goes in first, so the later passes run over it too. A name typed as "#n#" is by
    // then "&#35;n&#35;", which they do not match.
    std::string text = replaceAllIgnoringCase(paragraph, "#userName#", escapeUserName(userName));
    text = replaceAllIgnoringCase(text, "#n#", "\r");
    return replaceAllIgnoringCase(text, "#acc#", "'");
}

}  // namespace orv
