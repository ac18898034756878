/*
 * Shows a radio with two knobs, one for the power and one that selects between two recordings, and
 * plays the selected one on a single sound channel. Once the animation arrives, the radio is set
 * to its starting state and each knob gets a press listener that leads to turn(). That method
 * flips the knob's flag, rotates the knob and starts or fades the sound according to both flags.
 * Starting the page puts the knobs back.
 */
#include <cmath>
#include <iostream>

#include "orv/FileUtils.h"
#include "orv/PageUtils.h"
#include "orv/SoundControl.h"
#include "pages/IllustrationFit.h"
#include "pages/objects/ObjectPages.h"
#include "runtime/tween/Tweener.h"

namespace pages {

const IllustrationAssets Page065::kAssets{
    "Anime_Page065",
    Snapshot::None,
    {{"Radio", 0}, {"Radio.boton1", 0}, {"Radio.boton2", 0}, {"Radio.en", 0}, {"Radio.es", 0}}};

Page065::~Page065() {
    if (loader) loader->unload();
}

void Page065::load() {
    ChoicePage::load();
    // The radio lies in layer 0 and its knobs take touches; the text, the options and
    // the frame lie above in layer 1.
    layers[0]->setMouseEnabled(true);
    layers[0]->setMouseChildren(true);
    // A fetch that throws is logged and the page goes on without a radio: knob() then returns
    // null, and the code that uses it skips the knob.
    try {
        auto fetched = orv::FileUtils::getFile(kAssets.animationPath(), orv::FileUtils::ANIMATION,
                                               [this](const rt::DisplayObjectPtr& c, const orv::LoaderPtr& h) {
                                                   animation_loaded(c, h);
                                               });
        if (auto* handle = std::get_if<orv::LoaderPtr>(&fetched)) loader = *handle;
    } catch (const std::exception& e) {
        std::cerr << "gloamwick: " << e.what() << "\n";
    }
}

rt::MovieClipPtr Page065::knob(int i) const {
    return anime ? anime->clip(i == 0 ? "Radio.boton1" : "Radio.boton2") : nullptr;
}

void Page065::animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
    anime = std::dynamic_pointer_cast<rt::MovieClip>(content);
    loader = handle;
    if (!anime || layers.empty()) return;
    // Width and height are scaled separately, so the drawing's proportions follow the page's.
    anime->setScaleX(pageWidth / kAnimationWidth);
    anime->setScaleY(pageHeight / kAnimationHeight);
    anime->setDoubleClickEnabled(false);
    resetRadio();
    for (int i = 0; i < 2; ++i) {
        if (auto k = knob(i)) {
            downListeners_[i] = k->addEventListener(rt::EventType::TOUCH_DOWN, [this, i](rt::Event& e) {
                e.stopPropagation();
                turn(i);
            });
        }
    }
    layers[0]->addChild(anime);
}

// The angles mirror the flags, 45 degrees for true and -45 for false, so flags and knobs are set
// together.
void Page065::resetRadio() {
    if (!anime) return;
    boton1_45 = false;
    boton2_45 = true;
    if (auto k = knob(0)) {
        // A turn still running would carry the knob away from the angle set here.
        rt::tweens().killTweensOf(k.get());
        k->setRotation(-45);
    }
    if (auto k = knob(1)) {
        rt::tweens().killTweensOf(k.get());
        k->setRotation(45);
    }
    if (auto en = anime->find("Radio.en")) en->setVisible(language == "en");
    if (auto es = anime->find("Radio.es")) es->setVisible(language != "en");
}

void Page065::turn(int which) {
    auto k = knob(which);
    if (!k) return;
    // Flipped before the tween is made, because its onStart reads both flags to decide what to
    // play.
    bool& state = which == 0 ? boton1_45 : boton2_45;
    state = !state;
    // Only switching the power off fades the sound; the selector never silences it here.
    if (which == 0 && !state && soundControl) soundControl->fadeSound(CHANNEL, FADE_OUT, 0, true);
    rt::TweenOptions opts;
    opts.onStart = [this] {
        // Both knobs come through here. With the power on, the selector loads the other recording
        // on the same channel; with it off, only its flag and angle change. After a reset with
        // language "en", turning knob 0 plays sicofonia_mezcla_invertir_en.mp3, and turning knob 1
        // next plays sicofonia_mezcla_en.mp3.
        if (!boton1_45 || !soundControl) return;
        const std::string path = std::string(boton2_45 ? "assets/sounds/sicofonia_mezcla_invertir_"
                                                       : "assets/sounds/sicofonia_mezcla_") +
                                 language + ".mp3";
        soundControl->loadSoundAndPlay(path, CHANNEL, true, true, 1, FADE_IN);
    };
    rt::tweens().killTweensOf(k.get());
    rt::tweenTo(k, KNOB_TIME, {rt::prop::rotation(k, state ? 45 : -45)}, std::move(opts));
}

void Page065::playPage(bool play, bool rewind) {
    if (play) resetRadio();
    // Channel 5 is left to the soundtrack plan of the next page.
    ChoicePage::playPage(play, rewind);
}

void Page065::unload() {
    for (int i = 0; i < 2; ++i) {
        // knob() looks the clips up through `anime`, so the listeners must go before `anime` is
        // cleared below.
        if (auto k = knob(i); k && downListeners_[i]) k->removeEventListener(downListeners_[i]);
        downListeners_[i] = 0;
    }
    orv::PageUtils::removeAnimation(loader, anime);
    loader = nullptr;
    anime = nullptr;
    ChoicePage::unload();
}

void Page065::describeState(rt::Json& out) const {
    out["anime"] = anime != nullptr;
    out["boton1_45"] = boton1_45;
    out["boton2_45"] = boton2_45;
    out["recording"] = soundControl && soundControl->isPlaying(CHANNEL);
    if (auto k = knob(0)) out["boton1"] = std::round(k->rotation() * 10) / 10;
    if (auto k = knob(1)) out["boton2"] = std::round(k->rotation() * 10) / 10;
    if (anime) {
        auto en = anime->find("Radio.en");
        out["en"] = en && en->visible();
    }
}

}  // namespace pages
