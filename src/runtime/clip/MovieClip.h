#pragma once
// A copy of a timeline of a clip file on the display tree. Every clip has its own
// playhead (frames from 1) that advances one frame per display frame while it plays
// and wraps from the last frame to frame 1; its children come and go and move as the
// timeline says, each child clip with a playhead of its own.
//
// The exact rules (when a frame counts as shown, which callbacks run, how code and the
// timeline share a child's placement) are in docs/clip-format.md, "Playback rules".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clip/ClipLibrary.h"
#include "runtime/display/Sprite.h"

namespace rt {

class MovieClip;
using MovieClipPtr = std::shared_ptr<MovieClip>;
struct ClipContext;

class MovieClip : public Sprite {
public:
    // A new copy of the library's root timeline. It advances with advanceClips() while it
    // lives and its load is not released.
    static MovieClipPtr createRoot(ClipLibraryPtr library);
    // Use createRoot; children are made by their parent's timeline.
    MovieClip(std::shared_ptr<ClipContext> context, int symbol);
    ~MovieClip() override;

    // --- playhead ---
    int currentFrame() const { return frame_; }
    int totalFrames() const;
    bool isPlaying() const { return playing_; }
    void play();
    void stop();
    // Frame numbers outside 1..totalFrames are brought inside that range.
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);
    // By label; an unknown label changes nothing and returns false.
    bool gotoAndPlay(std::string_view label);
    bool gotoAndStop(std::string_view label);
    // One frame on or back, wrapping at either end, and halt there.
    void nextFrame();
    void prevFrame();
    // The label of the latest labelled frame at or before the playhead; empty when none.
    std::string currentLabel() const;
    int frameOfLabel(std::string_view label) const;  // 0 when absent

    // --- frame callbacks ---
    // Runs each time this clip shows `frame` (see the playback rules); one callback per
    // frame, a new one replaces the old, an empty function removes it. The callback may
    // drive this clip or others, and set or replace callbacks, this one included.
    // Callbacks live as long as the clip: release the load (or clear them) before what
    // they reach goes away; a released load runs none.
    using FrameCallback = std::function<void(MovieClip&)>;
    void setFrameCallback(int frame, FrameCallback callback);
    void clearFrameCallbacks();

    // --- children by name ---
    // A descendant by its dotted path of names ("Anime.Anime.Viejo"); the first child of
    // each name, as the timeline shows it now. nullptr when a name is missing.
    DisplayObjectPtr find(std::string_view path) const;
    // The same, only when it is a clip.
    MovieClipPtr clip(std::string_view path) const;
    template <class T>
    std::shared_ptr<T> findAs(std::string_view path) const {
        return std::dynamic_pointer_cast<T>(find(path));
    }

    // --- sound ---
    // This clip's own volume for the sounds on its frames and those of the clips inside
    // it: the volumes multiply down the tree. Sounds already playing follow at once.
    double soundVolume() const { return soundVolume_; }
    void setSoundVolume(double volume);
    double effectiveSoundVolume() const;

    // --- dragging ---
    // Follows the finger on its stage, keeping the offset between the finger and the clip
    // at the moment of the call, until stopDrag. One object is dragged at a time: a new
    // drag ends the previous one. Needs the clip to be on a stage held by a shared_ptr.
    void startDrag();
    void stopDrag();
    bool isDragging() const;

    // --- size ---
    // The file's natural size for a root; the drawn bounds at scale 1 for a child. To show
    // a root at a size, scale it by size / natural size (width() measures the drawing).
    double naturalWidth() const;
    double naturalHeight() const;

    // --- load ---
    // Stops every clip and every frame sound of the load this clip belongs to; from then
    // on none of them advances, plays a sound or runs a callback. What they show stays.
    void unloadAndStop();
    bool unloaded() const;
    const ClipLibrary& library() const;
    const ClipLibraryPtr& sharedLibrary() const;

    // One display frame for this clip and, after it, the clips its timeline holds. Called
    // by the ticker for roots; exposed for tests that drive a clip alone.
    void tick();

private:
    struct Instance;
    const TimelineSymbol& timeline() const;
    void showFrame(int frame);
    void goTo(int frame);
    void syncChildren();
    void placeChild(Instance& in, bool fresh);
    void runFrameActions();
    void startFrameSounds();
    void refreshSoundVolumes();
    int clampFrame(int frame) const;

    std::shared_ptr<ClipContext> context_;
    int symbol_;
    int frame_ = 1;
    bool playing_ = true;
    bool shown_ = false;
    double soundVolume_ = 1;
    int actionDepth_ = 0;
    std::vector<std::pair<int, FrameCallback>> callbacks_;  // sorted by frame
    std::vector<Instance> instances_;                        // by track, present ones only
};

}  // namespace rt
