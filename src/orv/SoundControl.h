#pragma once
// The app's eleven numbered sound channels: each holds at most one sound and one playback,
// with load-and-play, pause and resume at the paused position, stop, volume, fades, a
// cross-fade when a new sound replaces a playing one, and a completion callback.
#include <functional>
#include <string>
#include <vector>

#include "runtime/host/Json.h"
#include "runtime/sound/Sound.h"
#include "runtime/tween/Lifetime.h"

namespace orv {

class SoundControl {
public:
    static constexpr unsigned CHANNEL_EFFECTSSOUNDS0 = 0;
    static constexpr unsigned CHANNEL_EFFECTSSOUNDS1 = 1;
    static constexpr unsigned CHANNEL_SOUNDTRACK0 = 2;
    static constexpr unsigned CHANNEL_SOUNDTRACK1 = 3;
    static constexpr unsigned CHANNEL_BACKGROUNDSOUNDS0 = 4;
    static constexpr unsigned CHANNEL_BACKGROUNDSOUNDS1 = 5;
    static constexpr unsigned CHANNEL_EXTRASOUNDS0 = 6;
    static constexpr unsigned CHANNEL_EXTRASOUNDS1 = 7;
    static constexpr unsigned CHANNEL_EXTRASOUNDS2 = 8;
    static constexpr unsigned CHANNEL_EXTRASOUNDS3 = 9;
    static constexpr unsigned CHANNEL_EXTRASOUNDS4 = 10;
    // Repeats of a looped playback: endless in practice.
    static constexpr int LOOP_FOREVER = 2147483647;

    SoundControl();
    ~SoundControl();  // ends the channels' playbacks; scheduled fades and loads are dropped
    SoundControl(const SoundControl&) = delete;
    SoundControl& operator=(const SoundControl&) = delete;

    unsigned numSounds = 11;
    // Called with the channel's number when its playback has played its last repeat.
    std::function<void(unsigned)> eventsSound;
    std::vector<rt::SoundPtr> sounds;
    std::vector<rt::PlaybackPtr> channels;  // a paused playback keeps its handle
    std::vector<double> positions;          // milliseconds, saved by the last pause
    // Set by play and resume, cleared only by pause and stop: a playback that ends by
    // itself still counts as playing.
    std::vector<bool> channelPlaying;
    std::vector<std::function<void()>> _soundCompleteChannel;

    // `path` is an asset path, opened as a new sound; the second form takes a sound the
    // caller keeps. Returns the sound the channel holds afterwards (during a cross-fade,
    // still the old one).
    rt::SoundPtr loadSoundAndPlay(const std::string& path, unsigned channel, bool playSound = false,
                                  bool loop = false, double volume = 1, double fadeTime = 0,
                                  double timeToFade = 0);
    rt::SoundPtr loadSoundAndPlay(rt::SoundPtr sound, unsigned channel, bool playSound = false,
                                  bool loop = false, double volume = 1, double fadeTime = 0,
                                  double timeToFade = 0);
    void play(unsigned channel, bool loop = false, double volume = 1);
    void pause(unsigned channel);
    void resume(unsigned channel, bool forced = false, int loopForced = 0, double volumeForced = 1);
    void stop(unsigned channel);
    void stopAll();
    void _resetChannel(unsigned channel);
    bool isPlaying(unsigned channel) const;
    rt::SoundPtr getSound(unsigned channel) const;
    // Returns false, scheduling nothing, when the channel has no playback.
    bool fadeSound(unsigned channel, double timeToFade, double volumeToFade, bool pauseOnComplete = false);
    void setVolume(unsigned channel, double volume);
    void globalSetVolume(double volume);

    // The robot's view: `sounds` (each channel holding a sound: channel, path, playing,
    // volume, positionMs) and `globalVolume`.
    void describeState(rt::Json& state) const;

private:
    bool valid(unsigned channel) const { return channel < numSounds; }
    bool hasHandle(unsigned channel) const { return valid(channel) && channels[channel] != nullptr; }
    // The path or the sound, whichever the caller gave, until the channel takes it.
    struct Source {
        std::string path;
        rt::SoundPtr sound;
    };
    rt::SoundPtr loadAndPlay(Source source, unsigned channel, bool playSound, bool loop, double volume,
                             double fadeTime, double timeToFade);
    void startPlayback(unsigned channel, double fromMs, int repeats, double volume);

    rt::Lifetime lifetime_;
};

}  // namespace orv
