#include "orv/Content.h"

#include <algorithm>

#include "orv/FileUtils.h"
#include "orv/LanguageFile.h"
#include "orv/Status.h"
#include "orv/Style.h"
#include "runtime/files/FileError.h"
#include "runtime/files/Files.h"

namespace orv {

namespace {

const char* const kStyleSheet = "assets/css/styles.css";

// A code names a file: letters only, so it cannot reach outside "languages/".
bool isLanguageCode(const std::string& code) {
    return !code.empty() && code.size() <= 8 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

Content::Content(Status& status, unsigned screenWidth, unsigned screenHeight, double appContainerScaleX)
    : status(&status), appContainerScaleX(appContainerScaleX), cssStyle(FileUtils::getStyle(kStyleSheet)) {
    Style::adjustSize(*cssStyle, DEFAULT_FONTSIZE, referenceWidth(screenWidth, screenHeight));
}

double Content::referenceWidth(unsigned screenWidth, unsigned screenHeight) {
    // Past 16:9 the page only grows taller (the book area is not widened), so the type
    // stays the size a 16:9 screen of that width gives: lines keep their length.
    const double height = std::min(static_cast<double>(screenHeight), screenWidth * 16.0 / 9.0);
    return height / screenWidth / 1.5 * screenWidth;
}

bool Content::hasLanguage(const std::string& code) {
    return isLanguageCode(code) && rt::fileExists(FileUtils::resolve("languages/" + code + ".xml"));
}

void Content::loadLanguage(const std::string& code) {
    const std::string path = "languages/" + code + ".xml";
    if (!isLanguageCode(code)) throw rt::FileError(FileUtils::resolve(path), "\"" + code + "\" is not a language code");
    auto doc = std::make_shared<rt::xml::Document>(FileUtils::getXml(path));
    xmlInfo = std::move(doc);
    language = code;
}

std::string Content::getSentence(const std::string& id) const {
    return xmlInfo ? findSentence(*xmlInfo, id) : std::string();
}

std::string Content::getParagraph(const std::string& idPage, const std::string& idPar) const {
    if (!xmlInfo) return {};
    std::string par = findParagraph(*xmlInfo, idPage, idPar);
    return replaceTokens(par, status->getValueAs<std::string>("userName").value_or(""));
}

}  // namespace orv
