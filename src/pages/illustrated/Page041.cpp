/*
 * Plays the lantern from frame 2 to 58 on the first touch anywhere, once per wiring. The shared id
 * lets the listener remove itself.
 */
#include "pages/illustrated/IllustratedPages.h"

namespace pages {

const IllustrationAssets Page041::kAssets{"Anime_Page041", Snapshot::Picture, {{"Anime", 58}, {"Anime.Cuca", 347}}};

void Page041::notifyMovieclip(rt::MovieClip& root) {
    auto lantern = child("Anime");
    if (!lantern) return;
    lantern->stop();
    stopsAt(*lantern, 1);
    stopsAt(*lantern, 58);
    auto touched = std::make_shared<rt::ListenerId>(0);
    *touched = on(root, rt::EventType::TOUCH_DOWN, [this, l = lantern.get(), touched] {
        l->gotoAndPlay(2);
        // Found through the lantern after its jump to 2, and made to rest at 347 on its own
        // timeline.
        if (auto roaches = l->clip("Cuca")) stopsAt(*roaches, 347);
        if (anime) anime->removeEventListener(*touched);
    });
}

void Page041::describeReactions(rt::Json& out) const {
    out["Anime"] = frameOf("Anime");
    out["Cuca"] = frameOf("Anime.Cuca");
}

}  // namespace pages
