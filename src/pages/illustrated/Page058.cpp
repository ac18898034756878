#include "pages/illustrated/NightPages.h"

#include "orv/SoundControl.h"

namespace pages {

const IllustrationAssets Page058::kAssets{
    "Anime_Page058", Snapshot::Picture, {{"Anime.Anime", 16}, {"Anime.Anime.Sensor", 0}}};

void Page058::notifyMovieclip(rt::MovieClip&) {
    auto wall = child("Anime");
    auto look = child("Anime.Anime");
    auto sensor = object("Anime.Anime.Sensor");
    if (!wall || !look || !sensor) return;
    look->stop();
    stopsAt(*look, 1);
    stopsAt(*look, 8);
    holding_ = false;
    on(*sensor, rt::EventType::TOUCH_DOWN, [this, l = look.get()] {
        l->gotoAndPlay(2);
        holding_ = true;
        if (soundControl) {
            // Starts over from the beginning each time, faded in from silence.
            soundControl->loadSoundAndPlay(HOLE_SOUND, orv::SoundControl::CHANNEL_EXTRASOUNDS1, true, true, 0);
            soundControl->fadeSound(orv::SoundControl::CHANNEL_EXTRASOUNDS1, 2, 1);
        }
    });
    // Lifting anywhere on the wall draws back; the loop runs on silent until the next
    // page's soundtrack takes the channel.
    on(*wall, rt::EventType::TOUCH_UP, [this, l = look.get()] {
        if (!holding_) return;
        holding_ = false;
        l->gotoAndPlay(10);
        if (soundControl) soundControl->fadeSound(orv::SoundControl::CHANNEL_EXTRASOUNDS1, 2, 0);
    });
}

void Page058::describeReactions(rt::Json& out) const { out["Anime.Anime"] = frameOf("Anime.Anime"); }

}  // namespace pages
