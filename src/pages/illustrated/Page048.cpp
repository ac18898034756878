#include "pages/illustrated/NightPages.h"

namespace pages {

const IllustrationAssets Page048::kAssets{
    "Anime_Page048", Snapshot::Picture, {{"Fantasma", 890}, {"Fantasma.Sensor1", 0}, {"Fantasma.Sensor2", 0}}};

void Page048::notifyMovieclip(rt::MovieClip&) {
    auto ghost = child("Fantasma");
    if (!ghost) return;
    // She is never halted: the sensors only move her on to a gesture.
    if (auto s = object("Fantasma.Sensor1")) on(*s, rt::EventType::TOUCH_TAP, [g = ghost.get()] { g->gotoAndPlay(296); });
    if (auto s = object("Fantasma.Sensor2")) on(*s, rt::EventType::TOUCH_TAP, [g = ghost.get()] { g->gotoAndPlay(594); });
}

void Page048::describeReactions(rt::Json& out) const { out["Fantasma"] = frameOf("Fantasma"); }

}  // namespace pages
