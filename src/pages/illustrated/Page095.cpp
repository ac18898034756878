/*
 * Lets a tap on the sensor answer the phone: the answer plays from frame 2 to 90 while the buzzing
 * is muted and halted. The root is stopped first, so the children run on their own timelines.
 */
#include "pages/illustrated/NightPages.h"

namespace pages {

const IllustrationAssets Page095::kAssets{
    "Anime_Page095", Snapshot::Picture, {{"", 1}, {"Anime", 90}, {"Anime.Sensor", 0}, {"Vibracion", 2}}};

void Page095::notifyMovieclip(rt::MovieClip& root) {
    root.stop();
    auto answer = child("Anime");
    auto sensor = object("Anime.Sensor");
    auto buzz = child("Vibracion");
    // The buzz is left out of this check because the tap tests it; the page still answers without
    // it.
    if (!answer || !sensor) return;
    answer->stop();
    stopsAt(*answer, 1);
    stopsAt(*answer, 90);
    on(*sensor, rt::EventType::TOUCH_TAP, [a = answer.get(), v = buzz.get()] {
        a->gotoAndPlay(2);
        if (v) {
            v->setSoundVolume(0);
            v->stop();
        }
    });
}

void Page095::describeReactions(rt::Json& out) const {
    out["Anime"] = frameOf("Anime");
    if (anime) {
        if (auto v = anime->clip("Vibracion")) {
            out["Vibracion"] = rt::Json{{"playing", v->isPlaying()}, {"volume", v->soundVolume()}};
        }
    }
}

}  // namespace pages
