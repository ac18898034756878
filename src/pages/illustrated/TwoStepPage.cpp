/*
 * Splits one clip into two touches around a resting frame. Frame callbacks arm a step when the
 * clip comes to rest, and the touch listener disarms it as it starts. On page 62, resting at 25,
 * the first touch plays 2 to 25 and the second plays from 26 until frame 1 halts the clip and arms
 * the first step again.
 */
#include "pages/illustrated/NightPages.h"

namespace pages {

void TwoStepPage::wireSteps(bool armAtOnce) {
    auto anime = child("Anime");
    auto sensor = object("Anime.Sensor");
    if (!anime || !sensor) return;
    anime->stop();
    // Set afresh at each wiring, so a step armed on an earlier animation does not carry over.
    armed_ = armAtOnce ? Armed::First : Armed::None;
    anime->setFrameCallback(1, [this](rt::MovieClip& c) {
        c.stop();
        armed_ = Armed::First;
    });
    anime->setFrameCallback(restFrame_, [this](rt::MovieClip& c) {
        c.stop();
        armed_ = Armed::Second;
    });
    on(*sensor, rt::EventType::TOUCH_DOWN, [this, a = anime.get()] {
        // Each step is disarmed once it starts, so a touch mid-way does nothing.
        if (armed_ == Armed::First) {
            armed_ = Armed::None;
            a->gotoAndPlay(2);
        } else if (armed_ == Armed::Second) {
            armed_ = Armed::None;
            a->gotoAndPlay(restFrame_ + 1);
        }
    });
}

void TwoStepPage::describeReactions(rt::Json& out) const {
    out["Anime"] = frameOf("Anime");
    out["armed"] = armed_ == Armed::First ? "first" : armed_ == Armed::Second ? "second" : "none";
}

const IllustrationAssets Page062::kAssets{"Anime_Page062", Snapshot::Picture, {{"Anime", 50}, {"Anime.Sensor", 0}}};

void Page062::notifyMovieclip(rt::MovieClip&) { wireSteps(true); }

const IllustrationAssets Page063::kAssets{
    "Anime_Page063", Snapshot::Picture, {{"Anime", 40}, {"Anime.carro", 59}, {"Anime.Sensor", 0}}};

void Page063::notifyMovieclip(rt::MovieClip&) {
    // Its first touch is armed only when Anime first shows frame 1.
    wireSteps(false);
    auto anime = child("Anime");
    if (!anime) return;
    // Frame 7 lies between 2 and the rest on 15, so the first step passes it and the pram gets its
    // stop on the way in.
    anime->setFrameCallback(7, [](rt::MovieClip& a) {
        if (auto pram = a.clip("carro")) stopsAt(*pram, 59);
    });
}

void Page063::describeReactions(rt::Json& out) const {
    TwoStepPage::describeReactions(out);
    out["carro"] = frameOf("Anime.carro");
}

}  // namespace pages
