/*
 * Shows the English words only when the language is "en", and reports their visibility, leaving
 * the key out if that child is not found.
 */
#include "pages/illustrated/NightPages.h"

namespace pages {

const IllustrationAssets Page103::kAssets{"Anime_Page103", Snapshot::PerLanguage, {{"en", 0}}};

Page103::Page103(const PageArgs& args) : IllustratedPage(args, kAssets) { restoreOnSnapshot = true; }

void Page103::notifyMovieclip(rt::MovieClip&) {
    if (auto english = object("en")) english->setVisible(language == "en");
}

void Page103::describeReactions(rt::Json& out) const {
    const auto english = anime ? anime->find("en") : nullptr;
    if (english) out["en"] = english->visible();
}

}  // namespace pages
