/*
 * Lights a match while a finger is anywhere on the page and puts it out on release. Touching plays
 * from 2 to the hold on 8; lifting jumps to 9, past that hold, even if 8 was not yet reached.
 */
#include "pages/illustrated/IllustratedPages.h"

namespace pages {

const IllustrationAssets Page028::kAssets{"Anime_Page028", Snapshot::Picture, {{"Anime", 0}, {"Anime.Anime", 10}}};

void Page028::notifyMovieclip(rt::MovieClip& root) {
    auto scene = child("Anime");
    auto match = child("Anime.Anime");
    if (!scene || !match) return;
    scene->stop();
    stopsAt(*scene, 1);
    match->stop();
    stopsAt(*match, 1);
    stopsAt(*match, 8);  // alight for as long as the finger stays
    on(root, rt::EventType::TOUCH_DOWN, [m = match.get()] { m->gotoAndPlay(2); });
    on(root, rt::EventType::TOUCH_UP, [m = match.get()] { m->gotoAndPlay(9); });
}

}  // namespace pages
