/*
 * Rocks the horse from frame 2 to its rest on 26 at each tap; a tap while it is still rocking
 * starts it over from 2.
 */
#include "pages/illustrated/NightPages.h"

namespace pages {

const IllustrationAssets Page056::kAssets{"Anime_Page056", Snapshot::Picture, {{"Anime", 26}}};

void Page056::notifyMovieclip(rt::MovieClip&) {
    auto horse = child("Anime");
    if (!horse) return;
    horse->stop();
    stopsAt(*horse, 1);
    stopsAt(*horse, 26);
    on(*horse, rt::EventType::TOUCH_TAP, [h = horse.get()] { h->gotoAndPlay(2); });
}

void Page056::describeReactions(rt::Json& out) const { out["Anime"] = frameOf("Anime"); }

}  // namespace pages
