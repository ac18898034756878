#pragma once
// The book's text in the current language: user-interface sentences by id and page
// paragraphs with the reader's name woven in; and the book's style sheet, its font
// sizes scaled to this screen.
#include <memory>
#include <string>

#include "runtime/text/StyleSheet.h"
#include "runtime/xml/Xml.h"

namespace orv {

class Status;

class Content {
public:
    // Loads the style sheet at once (throws rt::FileError when it is missing or bad).
    Content(Status& status, unsigned screenWidth, unsigned screenHeight, double appContainerScaleX);

    std::shared_ptr<rt::xml::Document> xmlInfo;
    std::string language = "es";
    static constexpr unsigned DEFAULT_FONTSIZE = 10;
    // The width the style sheet's sizes are percent of: the screen height / 1.5, and on
    // a screen taller than 16:9 that of a 16:9 screen as wide.
    static double referenceWidth(unsigned screenWidth, unsigned screenHeight);
    // The longest name the reader can give, in characters: every page that weaves it in
    // is laid out for names up to this long.
    static constexpr std::size_t MAX_NAME_LENGTH = 24;
    Status* status;
    double appContainerScaleX;
    std::shared_ptr<rt::StyleSheet> cssStyle;

    // Reads "languages/<code>.xml" at once. Throws rt::FileError when it is missing,
    // not XML, or the code is not a language code; nothing changes then.
    void loadLanguage(const std::string& language);
    // Whether the book has a text file for that code.
    static bool hasLanguage(const std::string& language);
    // Empty when the file has no such sentence; returned as written, markup included.
    std::string getSentence(const std::string& id) const;
    // Empty when the file has no such paragraph; tokens replaced, the name as text.
    std::string getParagraph(const std::string& idPage, const std::string& idPar) const;
};

}  // namespace orv
