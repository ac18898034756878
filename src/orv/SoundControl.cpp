/*
 * Keeps parallel vectors indexed by channel number: the sound, its playback handle, the saved
 * position and a playing flag. Loading puts a sound in the channel and clears the old handle;
 * playback then starts through startPlayback, which sets handle, flag and completion callback
 * together. Pause keeps the handle and stop drops it, and that decides whether play or resume can
 * start the channel again. Fades and delayed loads run later on the tweener, bound to this
 * object's lifetime token.
 */
#include "orv/SoundControl.h"

#include <cmath>
#include <memory>

#include "runtime/tween/Tweener.h"

namespace orv {
namespace {

// The robot's state line shows whole milliseconds and volumes to a thousandth, so a
// fade's steps read the same on every run and every machine.
double toThousandths(double v) { return std::round(v * 1000) / 1000; }

}  // namespace

SoundControl::SoundControl()
    : sounds(numSounds), channels(numSounds), positions(numSounds, 0), channelPlaying(numSounds, false) {
    for (unsigned ch = 0; ch < numSounds; ++ch) {
        // `eventsSound` is looked up when a playback completes, so it can be set or replaced at
        // any time after construction.
        _soundCompleteChannel.push_back([this, ch] {
            if (eventsSound) eventsSound(ch);
        });
    }
}

SoundControl::~SoundControl() {
    for (auto& handle : channels) {
        if (!handle) continue;
        // The completion callback points at this object, so it is removed before the stop and
        // cannot be called afterwards through a handle held elsewhere.
        handle->setOnComplete(nullptr);
        handle->stop();
    }
}

rt::SoundPtr SoundControl::loadSoundAndPlay(const std::string& path, unsigned channel, bool playSound,
                                            bool loop, double volume, double fadeTime, double timeToFade) {
    return loadAndPlay({path, nullptr}, channel, playSound, loop, volume, fadeTime, timeToFade);
}

rt::SoundPtr SoundControl::loadSoundAndPlay(rt::SoundPtr sound, unsigned channel, bool playSound, bool loop,
                                            double volume, double fadeTime, double timeToFade) {
    return loadAndPlay({{}, std::move(sound)}, channel, playSound, loop, volume, fadeTime, timeToFade);
}

rt::SoundPtr SoundControl::loadAndPlay(Source source, unsigned channel, bool playSound, bool loop,
                                       double volume, double fadeTime, double timeToFade) {
    if (!valid(channel)) return nullptr;
    if (timeToFade > 0 && channelPlaying[channel]) {
        // Cross-fade: the old sound fades out and pauses; the extra 0.1 s lets that pause
        // happen before the new sound takes the channel.
        fadeSound(channel, timeToFade, 0, true);
        // A fade of 2 s makes the new load run at 2.1 s; a path is opened only then. The final 0
        // for `timeToFade` makes that second call load directly instead of starting another
        // cross-fade.
        rt::tweens().delayedCall(
            timeToFade + 0.1,
            [this, source, channel, playSound, loop, volume, fadeTime] {
                loadAndPlay(source, channel, playSound, loop, volume, fadeTime, 0);
            },
            lifetime_.token(), this);
        return sounds[channel];
    }
    sounds[channel] = source.sound ? source.sound : rt::openSound(source.path);
    // Must come before play, which does nothing while the channel still has a handle.
    _resetChannel(channel);
    if (playSound) {
        if (fadeTime > 0) {
            // Starts silent, since fadeSound takes the playback's current volume as its starting
            // point and needs a handle to exist.
            play(channel, loop, 0);
            fadeSound(channel, fadeTime, volume);
        } else {
            play(channel, loop, volume);
        }
    }
    return sounds[channel];
}

// Callers must have checked that the channel is valid and holds a sound. Any handle already there
// is simply replaced.
void SoundControl::startPlayback(unsigned channel, double fromMs, int repeats, double volume) {
    channels[channel] = sounds[channel]->play(fromMs, repeats, volume);
    channelPlaying[channel] = true;
    channels[channel]->setOnComplete(_soundCompleteChannel[channel]);
}

// A paused channel still has its handle, so play is ignored there: use resume to go on, or stop
// first to start from the beginning.
void SoundControl::play(unsigned channel, bool loop, double volume) {
    if (!valid(channel) || channels[channel] || !sounds[channel]) return;
    positions[channel] = 0;
    startPlayback(channel, 0, loop ? LOOP_FOREVER : 1, volume);
}

void SoundControl::pause(unsigned channel) {
    if (!hasHandle(channel)) return;
    channelPlaying[channel] = false;
    // Read before the stop, so that resume continues from where the playback had got to.
    positions[channel] = channels[channel]->position();
    channels[channel]->stop();
}

// Unforced, it plays the sound once at volume 1 from the saved position, whatever loop or volume
// it had before; only a forced call uses the last two arguments.
void SoundControl::resume(unsigned channel, bool forced, int loopForced, double volumeForced) {
    if (!valid(channel) || !sounds[channel] || (channelPlaying[channel] && !forced)) return;
    // The old playback is not stopped here: the only forced caller has just stopped all output.
    if (channels[channel]) channels[channel]->setOnComplete(nullptr);
    if (forced)
        startPlayback(channel, positions[channel], loopForced, volumeForced);
    else
        startPlayback(channel, positions[channel], 1, 1);
}

void SoundControl::stop(unsigned channel) {
    if (!hasHandle(channel)) return;
    channels[channel]->stop();
    // Cleared here because _resetChannel does not touch the flag. The sound itself stays loaded,
    // so play can start it again from 0.
    channelPlaying[channel] = false;
    _resetChannel(channel);
}

void SoundControl::stopAll() {
    for (unsigned ch = 0; ch < numSounds; ++ch) stop(ch);
}

void SoundControl::_resetChannel(unsigned channel) {
    if (!valid(channel)) return;
    if (auto& handle = channels[channel]) {
        handle->stop();
        handle->setOnComplete(nullptr);
        handle.reset();
    }
    positions[channel] = 0;
}

bool SoundControl::isPlaying(unsigned channel) const { return valid(channel) && channelPlaying[channel]; }

rt::SoundPtr SoundControl::getSound(unsigned channel) const { return valid(channel) ? sounds[channel] : nullptr; }

// The steps address the channel by number, not one particular playback, and setVolume skips them
// while the channel has no handle. The pause at the end goes by number too.
bool SoundControl::fadeSound(unsigned channel, double timeToFade, double volumeToFade, bool pauseOnComplete) {
    if (!hasHandle(channel)) return false;
    // From the volume at the call, not at the tween's first step. A later fade on the
    // channel does not cancel this one: each step of each sets the volume.
    auto from = std::make_shared<double>(channels[channel]->volume());
    rt::TweenProp volume{[from] { return *from; }, [this, channel](double v) { setVolume(channel, v); },
                         volumeToFade};
    rt::TweenOptions opts;
    if (pauseOnComplete) opts.onComplete = [this, channel] { pause(channel); };
    rt::tweens().to(this, lifetime_.token(), timeToFade, {volume}, std::move(opts));
    return true;
}

void SoundControl::setVolume(unsigned channel, double volume) {
    if (hasHandle(channel)) channels[channel]->setVolume(volume);
}

// Sets the runtime's master volume; the volumes of the single channels stay as they are.
void SoundControl::globalSetVolume(double volume) { rt::sounds().setMasterVolume(volume); }

void SoundControl::describeState(rt::Json& state) const {
    rt::Json list = rt::Json::array();
    for (unsigned ch = 0; ch < numSounds; ++ch) {
        // Empty channels are left out, so a place in the list is not a channel number: sounds in
        // channels 2 and 7 become entries 0 and 1. A loaded sound without a handle shows volume 0
        // and the saved position.
        if (!sounds[ch]) continue;
        const auto& handle = channels[ch];
        list.push_back({{"channel", ch},
                        {"path", sounds[ch]->url()},
                        {"playing", static_cast<bool>(channelPlaying[ch])},
                        {"volume", handle ? toThousandths(handle->volume()) : 0.0},
                        {"positionMs", std::lround(handle ? handle->position() : positions[ch])}});
    }
    state["sounds"] = std::move(list);
    state["globalVolume"] = toThousandths(rt::sounds().masterVolume());
}

}  // namespace orv
