#pragma once
// What the clips of one load share: the library, whether the load has been released,
// and the sounds their frames started (so a release can stop them all, even those of
// children the timeline has already taken away).
#include <memory>
#include <vector>

#include "runtime/clip/ClipLibrary.h"
#include "runtime/sound/Sound.h"

namespace rt {

class MovieClip;

struct ClipContext {
    struct FrameSoundPlayback {
        PlaybackPtr playback;
        double volume;  // the sound's own, before the clips' volumes
        std::weak_ptr<MovieClip> owner;
    };

    explicit ClipContext(ClipLibraryPtr lib) : library(std::move(lib)) {}
    ~ClipContext() { stopSounds(); }  // a load nobody holds any more is silent

    void stopSounds() {
        for (auto& s : sounds) s.playback->stop();
        sounds.clear();
    }
    void forgetEndedSounds() {
        std::erase_if(sounds, [](const FrameSoundPlayback& s) { return !s.playback->active(); });
    }

    ClipLibraryPtr library;
    bool unloaded = false;
    std::vector<FrameSoundPlayback> sounds;
};

}  // namespace rt
