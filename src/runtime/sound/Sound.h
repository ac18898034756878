#pragma once
// Sound output: sounds opened by asset path, playbacks of them from a position with a
// repeat count and a volume, a completion notice after the last repeat, one global stop
// and a master volume over every playback of the app (the sound channels and the sounds
// that clips play alike).
//
// Everything here is called on the main thread. The host calls advanceSounds() once per
// display frame; completion notices run from there, never from inside another call.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace rt {

class Playback {
public:
    virtual ~Playback() = default;

    // Milliseconds into the file: where the sound is now, frozen once stopped or ended.
    virtual double position() const = 0;
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;  // 0 (silent) to 1, clamped
    // Ends the playback at once, without a completion notice.
    virtual void stop() = 0;
    // Neither stopped nor played to its end.
    virtual bool active() const = 0;

    // Runs once, after the last repeat has played to the end of the file. Setting an empty
    // function detaches the handler; a stopped playback never notifies.
    void setOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

protected:
    // Backends call it from advanceSounds(); the handler may start or stop playbacks.
    void notifyComplete() {
        if (!onComplete_) return;
        auto fn = std::move(onComplete_);
        onComplete_ = nullptr;
        fn();
    }

private:
    std::function<void()> onComplete_;
};
using PlaybackPtr = std::shared_ptr<Playback>;

class Sound {
public:
    virtual ~Sound() = default;
    // The asset path it was opened with ("assets/sounds/miedo.mp3").
    const std::string& url() const { return url_; }

    // Starts a playback at `startMs` into the file, playing it `repeats` times in all
    // (below 1 counts as once); the first pass starts at startMs, later ones at the
    // file's beginning. Returns at once even when the file is still being opened; a file
    // that cannot be read plays nothing and its playback ends at the next frame.
    virtual PlaybackPtr play(double startMs = 0, int repeats = 1, double volume = 1) = 0;

protected:
    explicit Sound(std::string url) : url_(std::move(url)) {}

private:
    std::string url_;
};
using SoundPtr = std::shared_ptr<Sound>;

// One way of producing sound (a backend).
class SoundSystem {
public:
    virtual ~SoundSystem() = default;

    // `path` is relative to the book's folder given to the backend. Never fails: a missing
    // file is found out when it plays.
    virtual SoundPtr open(const std::string& path) = 0;
    // Ends every playback of the app at once, without completion notices.
    virtual void stopAll() = 0;
    virtual void setMasterVolume(double volume) = 0;  // 0 to 1, clamped
    virtual double masterVolume() const = 0;
    // One display frame of `seconds`: the null backend's clock moves; both backends
    // deliver the completion notices that are due.
    virtual void advance(double seconds) = 0;
    // Playbacks not yet stopped or ended (for tests and diagnostics).
    virtual int activeCount() const = 0;
    // The most bytes of decoded samples held at once since the backend started.
    virtual std::size_t peakBufferedBytes() const { return 0; }
};

// No device: positions advance by advance()'s seconds, and a playback ends once it has
// played its file's real duration (read from the file once per path) times its repeats.
std::unique_ptr<SoundSystem> makeNullSoundSystem(std::string bookDir);
// Real output on the default device through SDL_mixer; null when no device can be opened,
// with the reason in `whyNot` (the audio drivers' own complaints are kept off stderr).
std::unique_ptr<SoundSystem> makeSdlSoundSystem(std::string bookDir, std::string* whyNot = nullptr);

// The app's current backend, installed by the host; tests install their own. Before any is
// installed it is a null backend on the working folder.
SoundSystem& sounds();
void setSounds(SoundSystem* system);  // nullptr: back to the built-in null backend
// Shorthands for the current backend.
inline SoundPtr openSound(const std::string& path) { return sounds().open(path); }
inline void stopAllSounds() { sounds().stopAll(); }
void advanceSounds(double seconds);

}  // namespace rt
