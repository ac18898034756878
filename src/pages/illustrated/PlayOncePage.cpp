/*
 * Plays a clip from frame 2 to the last frame given by the page, which also picks the kind of
 * touch. Page 70 goes to 46 on touch down, page 99 to 14 on a tap.
 */
#include "pages/illustrated/NightPages.h"

namespace pages {

void PlayOncePage::notifyMovieclip(rt::MovieClip&) {
    auto anime = child("Anime");
    auto sensor = object("Anime.Sensor");
    if (!anime || !sensor) return;
    anime->stop();
    stopsAt(*anime, 1);
    stopsAt(*anime, lastFrame_);
    on(*sensor, touch_, [a = anime.get()] { a->gotoAndPlay(2); });
}

void PlayOncePage::describeReactions(rt::Json& out) const { out["Anime"] = frameOf("Anime"); }

const IllustrationAssets Page070::kAssets{"Anime_Page070", Snapshot::Picture, {{"Anime", 46}, {"Anime.Sensor", 0}}};

const IllustrationAssets Page099::kAssets{"Anime_Page099", Snapshot::Picture, {{"Anime", 14}, {"Anime.Sensor", 0}}};

}  // namespace pages
