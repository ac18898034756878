/*
 * Draws a breath while a finger is down and lets it out when the finger lifts, with thunder if the
 * touch lasts long enough. breatheIn plays the clip from frame 2 to its hold on 8, starts the
 * breath sound and schedules the impact; breatheOut calls the impact off and plays on from 9.
 * Stopping the page, unloading it or destroying it also cancels the pending impact.
 */
#include "orv/SoundControl.h"
#include "pages/illustrated/IllustratedPages.h"
#include "runtime/tween/Tweener.h"

namespace pages {

const IllustrationAssets Page003::kAssets{
    "Anime_Page003",
    Snapshot::Picture,
    {{"Anime", 0}, {"Anime.Anime", 21}, {"Anime.Anime.AnimeTrueno", 0}, {"Anime.Anime.Anime.Viejo.Viejo", 49}}};

namespace {
constexpr const char* BREATH = "assets/sounds/Anime_Page003_Sound.mp3";
constexpr const char* IMPACT = "assets/sounds/effects/TrailerImpactI.mp3";
}  // namespace

Page003::~Page003() { cancelImpact(); }

void Page003::notifyMovieclip(rt::MovieClip& root) {
    auto breath = child("Anime.Anime");
    if (!breath) return;
    breath->stop();
    stopsAt(*breath, 1);
    // The breath is held on frame 8 for as long as the finger stays.
    breath->setFrameCallback(8, [](rt::MovieClip& c) {
        c.stop();
        c.setFrameCallback(8, [](rt::MovieClip& again) { again.stop(); });
    });
    // The hold on 8 keeps the clip from getting here until the release sends it on from 9, so the
    // breath sound outlasts the finger by those frames.
    breath->setFrameCallback(20, [this](rt::MovieClip&) {
        if (soundControl) soundControl->pause(orv::SoundControl::CHANNEL_EXTRASOUNDS0);
    });
    upListener_ = 0;
    on(root, rt::EventType::TOUCH_DOWN, [this] { breatheIn(); });
}

void Page003::breatheIn() {
    auto breath = anime ? anime->clip("Anime.Anime") : nullptr;
    if (!breath) return;
    breath->gotoAndPlay(2);
    // Added once per hold: a second touch before the release finds the id set and does not stack
    // another listener.
    if (!upListener_) upListener_ = on(*anime, rt::EventType::TOUCH_UP, [this] { breatheOut(); });
    if (soundControl) soundControl->loadSoundAndPlay(BREATH, orv::SoundControl::CHANNEL_EXTRASOUNDS0, true, true);
    // A repeated touch restarts the wait, so there is no more than one impact pending.
    cancelImpact();
    impactPending_ = true;
    rt::tweens().delayedCall(
        IMPACT_DELAY,
        [this] {
            impactPending_ = false;
            if (auto face = anime ? anime->clip("Anime.Anime.Anime.Viejo.Viejo") : nullptr) stopsAt(*face, 49);
            if (soundControl) soundControl->loadSoundAndPlay(IMPACT, orv::SoundControl::CHANNEL_EXTRASOUNDS1, true, false, 1);
        },
        lifetime_.token(), this);
}

void Page003::breatheOut() {
    cancelImpact();  // let go too soon: no thunder
    if (auto breath = anime ? anime->clip("Anime.Anime") : nullptr) breath->gotoAndPlay(9);
    if (anime && upListener_) anime->removeEventListener(upListener_);
    upListener_ = 0;
}

// Kills by target, which works because delayedCall was given this as its last argument; a call
// scheduled without it would survive.
void Page003::cancelImpact() {
    rt::tweens().killTweensOf(this);
    impactPending_ = false;
}

void Page003::muteLocalSound() {
    if (soundControl) soundControl->pause(orv::SoundControl::CHANNEL_EXTRASOUNDS0);
    if (!anime) return;
    if (auto breath = anime->clip("Anime.Anime")) breath->stop();
    for (const char* path : {"Anime.Anime.AnimeTrueno", "Anime.Anime", "Anime"}) {
        if (auto c = anime->clip(path)) c->setSoundVolume(0);
    }
    anime->setSoundVolume(0);
}

void Page003::playPage(bool play, bool rewind) {
    if (!play) {
        cancelImpact();
        IllustratedPage::playPage(false, rewind);
        // Gone entirely, so the next visit starts from the snapshot.
        showSnapshot(true);
        releaseAnimation();
        // The id belonged to the animation just released and means nothing to the next one.
        upListener_ = 0;
        return;
    }
    IllustratedPage::playPage(play, rewind);
}

void Page003::unload() {
    cancelImpact();
    IllustratedPage::unload();
}

void Page003::describeReactions(rt::Json& out) const {
    out["Anime.Anime"] = frameOf("Anime.Anime");
    out["Viejo"] = frameOf("Anime.Anime.Anime.Viejo.Viejo");
    out["impactPending"] = impactPending_;
}

}  // namespace pages
