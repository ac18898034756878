#pragma once
// A headless world for the sound classes: its own tweener and a null sound backend on the
// test tones, both installed as the app's, moved one display frame at a time.
#include <memory>
#include <string>

#include "runtime/files/Folders.h"
#include "runtime/sound/Sound.h"
#include "runtime/tween/Tweener.h"

namespace soundtest {

inline const std::string kBook = GW_FIXTURES_DIR "/sound";
constexpr double kFrame = 1.0 / 30;

class SoundWorld {
public:
    explicit SoundWorld(const std::string& book = kBook) : sounds_(rt::makeNullSoundSystem(book)) {
        rt::setTweens(&tweener_);
        rt::setSounds(sounds_.get());
        rt::setFolders({book, book, book});
    }
    ~SoundWorld() {
        rt::setSounds(nullptr);
        rt::setTweens(nullptr);
    }

    // Sounds first, so that a playback started by a tween's action begins at that frame's time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            sounds_->advance(kFrame);
            tweener_.advance(kFrame);
        }
    }
    rt::Tweener& tweener() { return tweener_; }
    rt::SoundSystem& system() { return *sounds_; }

private:
    rt::Tweener tweener_;
    std::unique_ptr<rt::SoundSystem> sounds_;
};

}  // namespace soundtest
