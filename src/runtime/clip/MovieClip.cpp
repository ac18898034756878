/*
 * Plays a timeline: moves the playhead, makes and removes children to match the frame, places
 * them, then runs the frame's stops, sounds and callback. Both a tick and a goto end in showFrame,
 * which syncs the children before the actions so that a callback finds them in place. All clips of
 * one load share a ClipContext, whose unloaded flag halts them together. Callbacks can re-enter
 * almost any method here, so the code copies or holds what it still needs before calling them.
 */
#include "runtime/clip/MovieClip.h"

#include <algorithm>
#include <cmath>

#include "runtime/clip/ClipContext.h"
#include "runtime/clip/ClipSymbols.h"
#include "runtime/clip/ClipTicker.h"
#include "runtime/clip/format/TrackValues.h"

namespace rt {
namespace {

// Callbacks that go to frames whose callbacks go to frames... end here.
constexpr int kMaxActionDepth = 16;

}  // namespace

// One child the timeline has made, kept while the playhead is inside its track's range. It
// remembers the last values written, so that placeChild can tell when code has moved the object.
struct MovieClip::Instance {
    int track;
    DisplayObjectPtr object;
    bool isClip;
    Point origin;        // the symbol's own offset (a text field's box corner)
    KeyValues applied;   // what the timeline last wrote
    bool takenOver = false;
};

MovieClipPtr MovieClip::createRoot(ClipLibraryPtr library) {
    // Read before the library is moved into the context: argument evaluation order is unspecified,
    // so reading it inside the call could meet a moved-from pointer.
    int root = library->document.root;
    auto clip = make<MovieClip>(std::make_shared<ClipContext>(std::move(library)), root);
    registerClipRoot(clip);
    return clip;
}

// Places frame 1 but leaves shown_ false, so the first tick or goto still runs that frame's
// actions.
MovieClip::MovieClip(std::shared_ptr<ClipContext> context, int symbol) : context_(std::move(context)), symbol_(symbol) {
    syncChildren();  // frame 1 is there to be wired before it is first shown
}

// The drag record holds this clip's bare address; left behind, it could match a later clip made at
// the same address.
MovieClip::~MovieClip() { stopDrag(); }

const TimelineSymbol& MovieClip::timeline() const {
    return *context_->library->document.symbols[symbol_].timeline();
}

const ClipLibrary& MovieClip::library() const { return *context_->library; }
const ClipLibraryPtr& MovieClip::sharedLibrary() const { return context_->library; }

int MovieClip::totalFrames() const { return timeline().frames; }

int MovieClip::clampFrame(int frame) const { return std::clamp(frame, 1, totalFrames()); }

void MovieClip::play() { playing_ = true; }
void MovieClip::stop() { playing_ = false; }

void MovieClip::gotoAndPlay(int frame) {
    // Set before the frame is shown, so that a stop or a callback on the target frame has the last
    // word.
    playing_ = true;
    goTo(clampFrame(frame));
}

void MovieClip::gotoAndStop(int frame) {
    playing_ = false;
    goTo(clampFrame(frame));
}

bool MovieClip::gotoAndPlay(std::string_view label) {
    int f = frameOfLabel(label);
    if (f) gotoAndPlay(f);
    return f != 0;
}

bool MovieClip::gotoAndStop(std::string_view label) {
    int f = frameOfLabel(label);
    if (f) gotoAndStop(f);
    return f != 0;
}

// With 10 frames, frame 9 gives 9 % 10 + 1 = 10 and frame 10 gives 10 % 10 + 1 = 1.
void MovieClip::nextFrame() { gotoAndStop(frame_ % totalFrames() + 1); }
void MovieClip::prevFrame() { gotoAndStop(frame_ == 1 ? totalFrames() : frame_ - 1); }

int MovieClip::frameOfLabel(std::string_view label) const {
    for (const auto& l : timeline().labels)
        if (l.name == label) return l.frame;
    return 0;
}

std::string MovieClip::currentLabel() const {
    const FrameLabel* best = nullptr;
    // Scans all labels, so their order does not matter; of two on the same frame, the first listed
    // wins.
    for (const auto& l : timeline().labels)
        if (l.frame <= frame_ && (!best || l.frame > best->frame)) best = &l;
    return best ? best->name : std::string();
}

// A clip not yet shown passes even for its current frame: gotoAndStop(1) on a new clip runs frame
// 1's actions at once, and the next tick does not repeat them.
void MovieClip::goTo(int frame) {
    // Staying on the frame already shown shows nothing anew.
    if (shown_ && frame == frame_) return;
    showFrame(frame);
}

void MovieClip::tick() {
    if (context_->unloaded) return;
    auto keep = weak_from_this().lock();  // a callback may drop the last owner
    if (!shown_)
        showFrame(frame_);
    else if (playing_ && totalFrames() > 1)
        showFrame(frame_ % totalFrames() + 1);
    // Collected after this clip has shown its frame, so children that have just appeared show
    // their own first frame in the same pass. The copies keep them alive if a callback changes
    // instances_.
    std::vector<MovieClipPtr> kids;
    for (const auto& in : instances_)
        if (in.isClip) kids.push_back(std::static_pointer_cast<MovieClip>(in.object));
    // An earlier child's callback may have removed this one, moved it elsewhere or released the
    // load.
    for (const auto& k : kids)
        if (k->parent() == this && !context_->unloaded) k->tick();
}

void MovieClip::showFrame(int frame) {
    frame_ = frame;
    shown_ = true;
    syncChildren();
    runFrameActions();
}

void MovieClip::runFrameActions() {
    if (context_->unloaded) return;
    const TimelineSymbol& t = timeline();
    // Stops come before the callback, so a callback that calls play() overrides them.
    if (std::find(t.stops.begin(), t.stops.end(), frame_) != t.stops.end()) playing_ = false;
    startFrameSounds();
    auto it = std::lower_bound(callbacks_.begin(), callbacks_.end(), frame_,
                               [](const auto& entry, int f) { return entry.first < f; });
    // At the depth limit only the callback is skipped; the frame's children, stops and sounds have
    // already been handled.
    if (it == callbacks_.end() || it->first != frame_ || actionDepth_ >= kMaxActionDepth) return;
    FrameCallback fn = it->second;  // a copy: the callback may replace itself
    auto keep = weak_from_this().lock();
    // Counts down even if the callback throws. Being declared after keep, it is destroyed first,
    // while the clip that owns the counter still exists.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(actionDepth_);
    fn(*this);
}

// Inserting at the lower bound keeps the list sorted, which the search in runFrameActions relies
// on. Frames are not clamped here, so a callback for a frame outside the timeline is stored but
// never runs.
void MovieClip::setFrameCallback(int frame, FrameCallback callback) {
    auto it = std::lower_bound(callbacks_.begin(), callbacks_.end(), frame,
                               [](const auto& entry, int f) { return entry.first < f; });
    bool present = it != callbacks_.end() && it->first == frame;
    if (!callback) {
        if (present) callbacks_.erase(it);
    } else if (present) {
        it->second = std::move(callback);
    } else {
        callbacks_.insert(it, {frame, std::move(callback)});
    }
}

void MovieClip::clearFrameCallbacks() { callbacks_.clear(); }

// Children whose frames include the playhead are there, in track order, placed where
// the timeline says unless code has moved them.
void MovieClip::syncChildren() {
    const auto& tracks = timeline().tracks;
    auto outside = [&](const Track& t) { return frame_ < t.from || frame_ > t.to; };
    // For a track covering frames 3 to 8, going from 5 to 7 keeps the child, and going to 9 drops
    // it. Returning to 5 then makes a new object, with a fresh playhead and no trace of earlier
    // changes by code. A child that code has moved to another parent is forgotten here but not
    // removed from there.
    for (auto it = instances_.begin(); it != instances_.end();) {
        if (outside(tracks[it->track])) {
            if (it->object->parent() == this) removeChild(it->object.get());
            it = instances_.erase(it);
        } else {
            ++it;
        }
    }
    // Instances are in track order, so one position moving alongside the track index is enough to
    // match them.
    std::size_t pos = 0;
    const ClipLibrary& lib = *context_->library;
    for (int ti = 0; ti < static_cast<int>(tracks.size()); ++ti) {
        const Track& t = tracks[ti];
        if (pos < instances_.size() && instances_[pos].track == ti) {
            placeChild(instances_[pos++], false);
            continue;
        }
        if (outside(t)) continue;
        Instance in;
        in.track = ti;
        in.isClip = lib.document.symbols[t.symbol].kind() == SymbolKind::Timeline;
        in.object = in.isClip ? make<MovieClip>(context_, t.symbol)
                              : makeSymbolObject(lib, t.symbol, !t.name.empty());
        in.origin = symbolOrigin(lib, t.symbol);
        in.object->setName(t.name);
        // Goes just below the nearest later track's child that is still in this clip, or on top
        // when there is none. Going by actual child indexes allows for objects that code has added
        // or taken away.
        int index = numChildren();
        for (std::size_t j = pos; j < instances_.size(); ++j) {
            int at = getChildIndex(instances_[j].object.get());
            if (at >= 0) {
                index = at;
                break;
            }
        }
        addChildAt(in.object, index);
        instances_.insert(instances_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(in));
        placeChild(instances_[pos++], true);
    }
}

// A fresh child gets its values unconditionally; an existing one only while it still has exactly
// what the timeline last wrote. Once taken over, it stays so until its instance is dropped.
void MovieClip::placeChild(Instance& in, bool fresh) {
    const Track& t = timeline().tracks[in.track];
    DisplayObject& o = *in.object;
    if (!fresh) {
        if (in.takenOver || t.keys.size() == 1) return;  // a single keyframe never moves
        const KeyValues& a = in.applied;
        if (o.x() != a.x || o.y() != a.y || o.scaleX() != a.scaleX || o.scaleY() != a.scaleY ||
            o.rotation() != a.rotation || o.alpha() != a.alpha || o.visible() != a.visible) {
            in.takenOver = true;  // code has placed it: the timeline lets it be
            return;
        }
    }
    KeyValues v = trackValuesAt(t, frame_);
    // The offset is scaled and then rotated with the child. An origin of (10, 0) with scaleX 2 and
    // rotation 90 becomes (20, 0), then adds about (0, 20) to the position.
    if (in.origin.x != 0 || in.origin.y != 0) {
        double r = degreesToRadians(v.rotation), c = std::cos(r), s = std::sin(r);
        double ox = in.origin.x * v.scaleX, oy = in.origin.y * v.scaleY;
        v.x += ox * c - oy * s;
        v.y += ox * s + oy * c;
    }
    if (o.x() != v.x) o.setX(v.x);
    if (o.y() != v.y) o.setY(v.y);
    if (o.scaleX() != v.scaleX) o.setScaleX(v.scaleX);
    if (o.scaleY() != v.scaleY) o.setScaleY(v.scaleY);
    if (o.rotation() != v.rotation) o.setRotation(v.rotation);
    if (o.alpha() != v.alpha) o.setAlpha(v.alpha);
    if (o.visible() != v.visible) o.setVisible(v.visible);
    // Stored with the origin offset included, since the next check compares it with the object's
    // actual position.
    in.applied = v;
}

DisplayObjectPtr MovieClip::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Sprite* at = this;
    DisplayObject* found = nullptr;
    // Each pass resolves one name: "a.b" finds "a" here, then "b" inside it. Every name but the
    // last must belong to a container, which the cast to Sprite depends on.
    while (true) {
        auto dot = path.find('.');
        std::string name(path.substr(0, dot));
        found = at->getChildByName(name);
        if (!found) return nullptr;
        if (dot == std::string_view::npos) break;
        if (!found->isContainer()) return nullptr;
        at = static_cast<const Sprite*>(found);
        path.remove_prefix(dot + 1);
    }
    return found->weak_from_this().lock();
}

MovieClipPtr MovieClip::clip(std::string_view path) const { return findAs<MovieClip>(path); }

double MovieClip::naturalWidth() const {
    // Decided by symbol and not by position in the tree: any clip playing the root symbol reports
    // the document's size.
    if (symbol_ == library().document.root) return library().document.width;
    return getBounds(this).width;
}

double MovieClip::naturalHeight() const {
    if (symbol_ == library().document.root) return library().document.height;
    return getBounds(this).height;
}

bool MovieClip::unloaded() const { return context_->unloaded; }

void MovieClip::unloadAndStop() {
    // The flag is shared, so calling this on a child releases the whole load. It also takes effect
    // inside a running tick, which checks it before each child.
    context_->unloaded = true;
    context_->stopSounds();
    // Every clip of the load reads as stopped; the walk covers the clips still placed.
    std::vector<MovieClip*> todo{this};
    while (!todo.empty()) {
        MovieClip* c = todo.back();
        todo.pop_back();
        c->playing_ = false;
        c->stopDrag();
        // Bare pointers suffice, as each instance holds its object and nothing in this walk
        // changes the lists.
        for (const auto& in : c->instances_)
            if (in.isClip) todo.push_back(static_cast<MovieClip*>(in.object.get()));
    }
}

}  // namespace rt
