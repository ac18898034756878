/*
 * Plays movieClip_1 from frame 2 at each tap, halting it when it comes round to frame 1.
 */
#include "pages/illustrated/IllustratedPages.h"

namespace pages {

const IllustrationAssets Page008::kAssets{"Anime_Page008", Snapshot::Picture, {{"movieClip_1", 2}}};


void Page008::notifyMovieclip(rt::MovieClip&) {
    auto clip = child("movieClip_1");
    if (!clip) return;
    clip->stop();
    stopsAt(*clip, 1);
    on(*clip, rt::EventType::TOUCH_TAP, [c = clip.get()] { c->gotoAndPlay(2); });
}

}  // namespace pages
