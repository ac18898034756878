/*
 * Steps the lamp through three stretches of one timeline, a stretch per tap.
 */
#include "pages/illustrated/NightPages.h"

namespace pages {

const IllustrationAssets Page049::kAssets{
    "Anime_Page049", Snapshot::Picture, {{"Anime.Anime0.Anime1", 90}, {"Sensor", 0}}};

void Page049::notifyMovieclip(rt::MovieClip&) {
    auto lamp = child("Anime.Anime0.Anime1");
    auto sensor = object("Sensor");
    if (!lamp || !sensor) return;
    lamp->stop();
    for (int frame : {1, 32, 62}) stopsAt(*lamp, frame);
    step_ = 0;
    on(*sensor, rt::EventType::TOUCH_TAP, [this, l = lamp.get()] {
        // Each start is the frame after a rest: 1, 32 and 62 give 2, 33 and 63. The third stretch
        // runs on until frame 1 stops it, as step_ wraps to 0.
        static constexpr int kStepStarts[] = {2, 33, 63};
        l->gotoAndPlay(kStepStarts[step_]);
        step_ = (step_ + 1) % 3;
    });
}

void Page049::describeReactions(rt::Json& out) const {
    out["Anime1"] = frameOf("Anime.Anime0.Anime1");
    out["nextStep"] = step_ + 1;
}

}  // namespace pages
