/*
 * Sets up a wide page of two layers, with text and frame sharing layer 1, and mutes its one clip
 * on request.
 */
#include "pages/illustrated/IllustratedPages.h"

namespace pages {

const IllustrationAssets Page002::kAssets{"Anime_Page002", Snapshot::None, {{"Anime", 2}}};

Page002::Page002(const PageArgs& args) : IllustratedPage(args, kAssets) {
    layerCount = 2;
    textLayer = 1;
    frameLayer = 1;
    fit = Fit::Wide;
}

void Page002::muteLocalSound() {
    if (auto c = anime ? anime->clip("Anime") : nullptr) c->setSoundVolume(0);
}

}  // namespace pages
