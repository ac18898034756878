#pragma once
// Text ready for layout: paragraphs of runs, each run with one format.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/Markup.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextFormat.h"

namespace rt {

// A line break inside a paragraph (the next line is not indented).
inline constexpr std::string_view LINE_SEPARATOR = "\u2028";

struct TextRun {
    std::string text;  // valid UTF-8 without control characters
    TextFormat format;
};

struct TextParagraph {
    TextFormat format;  // its paragraph properties apply
    std::vector<TextRun> runs;
    std::string plainText() const;
};

struct StyledText {
    std::vector<TextParagraph> paragraphs;
    std::vector<std::string> warnings;  // markup repairs and unreadable style values
    // The text without formats: paragraphs joined by '\r', line breaks as '\r' too.
    std::string plainText() const;
};

// Markup styled by the sheet (may be null) over `defaults`. Runs of white space
// (space, tab, line feed) read as one space; a carriage return breaks the line like
// <br>. p and every tag the sheet displays as block make paragraphs; display: none
// hides an element with its content. An element takes its parent's format, then
// b/i/u, then its tag's style, then its class's style, then, when it comes right after
// a sibling element, the sibling styles that name the two ("p+p", "p+.x", ".w+p",
// ".w+.x", in that order).
StyledText styleMarkup(const MarkupDocument& doc, const StyleSheet* sheet, const TextFormat& defaults);

// Plain text in one format; each carriage return, line feed or CR LF starts a paragraph.
StyledText plainStyledText(std::string_view utf8, const TextFormat& format);

// Both into one line: paragraphs and line breaks become spaces (a single-line field).
void joinIntoOneLine(StyledText& text);

}  // namespace rt
