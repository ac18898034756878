// Sounds placed on frames: they start when their frame is shown, outside the sound
// channels, at their own volume times the volumes of the clip and its parent clips.
#include "runtime/clip/ClipContext.h"
#include "runtime/clip/MovieClip.h"

namespace rt {

double MovieClip::effectiveSoundVolume() const {
    double v = soundVolume_;
    for (const Sprite* p = parent(); p; p = p->parent())
        if (const auto* c = dynamic_cast<const MovieClip*>(p)) v *= c->soundVolume_;
    return v;
}

void MovieClip::setSoundVolume(double volume) {
    soundVolume_ = std::clamp(volume, 0.0, 1.0);
    refreshSoundVolumes();
}

void MovieClip::startFrameSounds() {
    const TimelineSymbol& t = timeline();
    bool any = false;
    for (const auto& s : t.sounds) {
        if (s.frame != frame_) continue;
        if (!any) context_->forgetEndedSounds();
        any = true;
        auto playback = openSound(s.path)->play(0, s.loops, s.volume * effectiveSoundVolume());
        context_->sounds.push_back({std::move(playback), s.volume,
                                    std::static_pointer_cast<MovieClip>(weak_from_this().lock())});
    }
}

void MovieClip::refreshSoundVolumes() {
    context_->forgetEndedSounds();
    for (auto& s : context_->sounds) {
        auto owner = s.owner.lock();
        if (owner && (owner.get() == this || contains(owner.get())))
            s.playback->setVolume(s.volume * owner->effectiveSoundVolume());
    }
}

}  // namespace rt
