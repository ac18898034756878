/*
 * Plays the hall from frame 2 to 120 on the first touch. The armed_ flag ignores later touches,
 * and wiring the animation again sets it for one more.
 */
#include "pages/illustrated/NightPages.h"

namespace pages {

const IllustrationAssets Page043::kAssets{"Anime_Page043", Snapshot::Picture, {{"Anime", 120}}};

void Page043::notifyMovieclip(rt::MovieClip& root) {
    auto hall = child("Anime");
    if (!hall) return;
    hall->stop();
    stopsAt(*hall, 1);
    stopsAt(*hall, 120);
    armed_ = true;
    on(root, rt::EventType::TOUCH_DOWN, [this, h = hall.get()] {
        if (!armed_) return;
        armed_ = false;
        h->gotoAndPlay(2);
    });
}

void Page043::describeReactions(rt::Json& out) const { out["Anime"] = frameOf("Anime"); }

}  // namespace pages
