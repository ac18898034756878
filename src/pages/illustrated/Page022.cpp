#include "pages/illustrated/IllustratedPages.h"

namespace pages {

const IllustrationAssets Page022::kAssets{"Anime_Page022", Snapshot::Picture, {{"Anime", 22}}};

void Page022::notifyMovieclip(rt::MovieClip&) {
    auto punt = child("Anime");
    if (!punt) return;
    punt->stop();
    stopsAt(*punt, 1);
    const rt::ListenerId tap = on(*punt, rt::EventType::TOUCH_TAP, [p = punt.get()] { p->gotoAndPlay(2); });
    // Once the knocking has been heard, the boards keep still for the rest of the visit.
    punt->setFrameCallback(22, [tap](rt::MovieClip& c) {
        c.stop();
        c.removeEventListener(tap);
    });
}

}  // namespace pages
