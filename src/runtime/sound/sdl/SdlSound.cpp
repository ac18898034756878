// The SDL_mixer backend. Each playback gets a mixer channel that loops a short silent
// chunk; an effect on that channel replaces the silence with samples streamed from the
// file's decoder, so SDL_mixer does the mixing and the device while a long file is never
// held decoded. Files are opened on a loader thread; the mixer channel starts at the next
// advance() after the decoder is ready, so no call of the reader waits for the disk.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/sound/Sound.h"
#include "runtime/sound/SoundPaths.h"
#include "runtime/sound/decoder/AudioDecoder.h"

namespace rt {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;

double clampVolume(double v) { return std::clamp(v, 0.0, 1.0); }

// ALSA and its plug-ins print a screenful to stderr when there is no device; the reader
// is told in one line instead.
class StderrMuted {
public:
    StderrMuted() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~StderrMuted() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    StderrMuted(const StderrMuted&) = delete;
    StderrMuted& operator=(const StderrMuted&) = delete;

private:
    int saved_ = -1;
};

// What the main, loader and audio threads share about one playback.
struct Voice {
    std::string file;
    double startMs = 0;
    const std::atomic<float>* master = nullptr;

    // Loader -> main: set once, under `mutex`.
    std::mutex mutex;
    bool opened = false;
    std::unique_ptr<audio::AudioDecoder> decoder;  // the audio thread's once the channel plays

    std::atomic<float> volume{1};
    std::atomic<double> positionMs{0};
    std::atomic<bool> ended{false};  // the last repeat has been decoded to its end
    std::atomic<std::size_t> bufferedBytes{0};

    // Audio thread only.
    int repeatsLeft = 1;
    double passStartMs = 0;
    long long passFrames = 0;
    float gain = -1;  // last gain applied; ramps towards the target over one buffer
    std::vector<float> scratch;

    void render(Sint16* out, int frames);
};

void Voice::render(Sint16* out, int frames) {
    scratch.resize(static_cast<std::size_t>(frames) * kChannels);
    int done = 0;
    while (done < frames && !ended.load(std::memory_order_relaxed)) {
        int got = decoder->read(scratch.data() + static_cast<std::size_t>(done) * kChannels, frames - done);
        done += got;
        passFrames += got;
        if (done == frames) break;
        // The pass is through. A pass from the beginning that gave nothing means an empty
        // file, which must not loop on the spot.
        bool empty = passFrames == 0 && passStartMs == 0;
        if (repeatsLeft > 1 && !empty && decoder->seek(0)) {
            --repeatsLeft;
            passStartMs = 0;
            passFrames = 0;
        } else {
            ended.store(true);
        }
    }
    std::fill(scratch.begin() + static_cast<long>(done) * kChannels, scratch.end(), 0.0f);
    positionMs.store(passStartMs + static_cast<double>(passFrames) * 1000.0 / kRate);
    bufferedBytes.store(decoder->bufferedBytes() + scratch.capacity() * sizeof(float));

    float target = volume.load() * master->load();
    if (gain < 0) gain = target;
    float step = (target - gain) / static_cast<float>(std::max(frames, 1));
    for (int i = 0; i < frames; ++i) {
        gain += step;
        for (int c = 0; c < kChannels; ++c) {
            float s = scratch[static_cast<std::size_t>(i) * kChannels + c] * gain;
            out[i * kChannels + c] = static_cast<Sint16>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        }
    }
    gain = target;
}

void effect(int /*channel*/, void* stream, int len, void* udata) {
    auto* v = static_cast<Voice*>(udata);
    v->render(static_cast<Sint16*>(stream), len / static_cast<int>(kChannels * sizeof(Sint16)));
}

// Opens decoders off the main thread, one job at a time.
class Loader {
public:
    Loader() : thread_([this] { run(); }) {}
    ~Loader() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void submit(std::shared_ptr<Voice> v) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(v));
        }
        wake_.notify_one();
    }

private:
    void run() {
        for (;;) {
            std::shared_ptr<Voice> v;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
                if (quit_) return;
                v = std::move(jobs_.front());
                jobs_.pop_front();
            }
            std::string error;
            auto d = audio::AudioDecoder::open(v->file, kRate, kChannels, error);
            if (d && v->startMs > 0 && !d->seek(v->startMs)) d.reset(), error = "cannot seek";
            if (!d) std::fprintf(stderr, "gloamwick: sound: cannot play %s: %s\n", v->file.c_str(), error.c_str());
            std::lock_guard lock(v->mutex);
            v->decoder = std::move(d);
            v->opened = true;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Voice>> jobs_;
    bool quit_ = false;
    std::thread thread_;  // last: starts once the rest exists
};

struct SdlCore {
    std::string bookDir;
    bool open = false;
    std::atomic<float> master{1};
    std::vector<Uint8> silence = std::vector<Uint8>(kChunkFrames * kChannels * sizeof(Sint16), 0);
    Mix_Chunk* chunk = nullptr;
    std::unique_ptr<Loader> loader;
    std::vector<std::shared_ptr<class SdlPlayback>> live;  // started, not yet stopped or ended
    std::size_t peakBytes = 0;

    int startChannel(Voice& v) {
        int ch = Mix_PlayChannel(-1, chunk, -1);
        if (ch < 0) {  // every mixer channel busy: make room
            Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
            ch = Mix_PlayChannel(-1, chunk, -1);
        }
        if (ch >= 0) Mix_RegisterEffect(ch, effect, nullptr, &v);
        return ch;
    }
};

class SdlPlayback final : public Playback {
public:
    enum class State { Opening, Playing, Done };

    SdlPlayback(std::shared_ptr<SdlCore> core, std::shared_ptr<Voice> v) : core_(std::move(core)), voice_(std::move(v)) {}

    double position() const override { return voice_->positionMs.load(); }
    double volume() const override { return voice_->volume.load(); }
    void setVolume(double v) override { voice_->volume.store(static_cast<float>(clampVolume(v))); }
    void stop() override { end(); }
    bool active() const override { return state_ != State::Done; }

    // Main thread, once a frame: starts the channel when the file is open, ends it when
    // the last repeat is through.
    void update() {
        if (state_ == State::Opening) {
            std::unique_lock lock(voice_->mutex);
            if (!voice_->opened) return;
            if (!voice_->decoder) {
                lock.unlock();
                finish();
                return;
            }
            lock.unlock();
            channel_ = core_->startChannel(*voice_);
            if (channel_ < 0) {
                finish();
                return;
            }
            state_ = State::Playing;
        } else if (state_ == State::Playing && voice_->ended.load()) {
            finish();
        }
    }
    std::size_t bufferedBytes() const { return state_ == State::Playing ? voice_->bufferedBytes.load() : 0; }

private:
    void end() {
        if (state_ == State::Done) return;
        // Halting takes the audio lock, so the effect is not running once it returns.
        if (state_ == State::Playing && core_->open) Mix_HaltChannel(channel_);
        state_ = State::Done;
        channel_ = -1;
    }
    void finish() {
        end();
        notifyComplete();
    }

    std::shared_ptr<SdlCore> core_;
    std::shared_ptr<Voice> voice_;
    State state_ = State::Opening;
    int channel_ = -1;
};

class SdlSound final : public Sound {
public:
    SdlSound(std::shared_ptr<SdlCore> core, std::string path) : Sound(std::move(path)), core_(std::move(core)) {}

    PlaybackPtr play(double startMs, int repeats, double volume) override {
        auto v = std::make_shared<Voice>();
        v->file = resolveSoundPath(core_->bookDir, url());
        v->startMs = std::max(startMs, 0.0);
        v->passStartMs = v->startMs;
        v->positionMs = v->startMs;
        v->repeatsLeft = std::max(repeats, 1);
        v->volume = static_cast<float>(clampVolume(volume));
        v->master = &core_->master;
        auto p = std::make_shared<SdlPlayback>(core_, v);
        core_->live.push_back(p);
        if (core_->loader) core_->loader->submit(std::move(v));
        return p;
    }

private:
    std::shared_ptr<SdlCore> core_;
};

class SdlSoundSystem final : public SoundSystem {
public:
    explicit SdlSoundSystem(std::shared_ptr<SdlCore> core) : core_(std::move(core)) {}
    ~SdlSoundSystem() override {
        stopAll();
        core_->loader.reset();
        Mix_HaltChannel(-1);
        Mix_FreeChunk(core_->chunk);
        core_->chunk = nullptr;
        core_->open = false;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SoundPtr open(const std::string& path) override { return std::make_shared<SdlSound>(core_, path); }

    void stopAll() override {
        auto live = std::move(core_->live);
        core_->live.clear();
        for (auto& p : live) p->stop();
    }

    void setMasterVolume(double v) override { core_->master.store(static_cast<float>(clampVolume(v))); }
    double masterVolume() const override { return core_->master.load(); }

    void advance(double /*seconds*/) override {
        // A completion handler may start playbacks (appended) or stop any of them.
        for (std::size_t i = 0; i < core_->live.size(); ++i) {
            auto p = core_->live[i];
            p->update();
        }
        auto& live = core_->live;
        live.erase(std::remove_if(live.begin(), live.end(), [](auto& p) { return !p->active(); }), live.end());
        std::size_t bytes = 0;
        for (auto& p : live) bytes += p->bufferedBytes();
        core_->peakBytes = std::max(core_->peakBytes, bytes);
    }

    int activeCount() const override { return static_cast<int>(core_->live.size()); }
    std::size_t peakBufferedBytes() const override { return core_->peakBytes; }

private:
    std::shared_ptr<SdlCore> core_;
};

}  // namespace

std::unique_ptr<SoundSystem> makeSdlSoundSystem(std::string bookDir, std::string* whyNot) {
    const auto fail = [whyNot](const char* what, const char* error) -> std::unique_ptr<SoundSystem> {
        if (whyNot) *whyNot = std::string(what) + ": " + error;
        return nullptr;
    };
    {
        StderrMuted quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return fail("no audio", SDL_GetError());
        // No changes allowed: SDL converts for the device, so the effect always gets 16-bit stereo.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) < 0) {
            auto none = fail("cannot open the audio device", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return none;
        }
    }
    auto core = std::make_shared<SdlCore>();
    core->bookDir = std::move(bookDir);
    core->chunk = Mix_QuickLoad_RAW(core->silence.data(), static_cast<Uint32>(core->silence.size()));
    if (!core->chunk) {
        auto none = fail("no mixer chunk", Mix_GetError());
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return none;
    }
    core->open = true;
    Mix_AllocateChannels(16);
    core->loader = std::make_unique<Loader>();
    return std::make_unique<SdlSoundSystem>(std::move(core));
}

}  // namespace rt
