#pragma once
// Reading the book's text out of a language file: sentences by id, paragraphs by
// page and paragraph id, and weaving the reader's name into a paragraph.
//   <book><sentences><sentence id="0">…</sentence>…</sentences>
//         <pages><page id="12"><par id="0">…</par>…</page>…</pages></book>
#include <string>

#include "runtime/xml/Xml.h"

namespace orv {

// The text of an element as the book gives it: plain content as text, content with
// child elements as their markup. Empty for an empty handle.
std::string elementContent(const rt::xml::Element& e);

// Empty when the file holds no such entry.
std::string findSentence(const rt::xml::Document& doc, const std::string& id);
std::string findParagraph(const rt::xml::Document& doc, const std::string& idPage, const std::string& idPar);

// The name as markup that shows it exactly as typed: markup characters become
// character references, and so does '#', so that a token typed into a name stays text.
std::string escapeUserName(const std::string& name);

// Replaces, in this order and without regard to case, "#userName#" by the escaped
// name, "#n#" by a carriage return and "#acc#" by an apostrophe.
std::string replaceTokens(const std::string& paragraph, const std::string& userName);

}  // namespace orv
