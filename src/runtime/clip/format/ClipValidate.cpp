/*
 * Checks a finished document, whether it was read from bytes or built in memory, and throws at the
 * first broken rule. Each symbol is first checked by itself: names, frames, numbers and picture
 * sizes. Only then does TreeCheck walk from timeline to child, since it uses track indices without
 * testing them and relies on checkTimeline having done so. Nothing is changed or repaired.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "runtime/clip/format/ClipBinary.h"
#include "runtime/clip/format/ClipLimits.h"

namespace rt {
namespace {

[[noreturn]] void fault(const Symbol& s, const std::string& what) {
    throw ClipFormatError("symbol \"" + s.name + "\": " + what);
}

bool finite(double v) { return std::isfinite(v); }

// Frames count from 1 and the last one is included: a timeline of 10 frames accepts 1 to 10.
void checkFrame(const Symbol& s, int frame, int frames, const char* what) {
    if (frame < 1 || frame > frames)
        fault(s, std::string(what) + " on frame " + std::to_string(frame) + " of a timeline of " +
                     std::to_string(frames) + " frames");
}

void checkTimeline(const ClipDocument& doc, const Symbol& s, const TimelineSymbol& t) {
    if (t.frames < 1 || t.frames > cliplimits::kMaxFrames)
        fault(s, "a timeline needs 1 to 65535 frames, not " + std::to_string(t.frames));
    for (const auto& l : t.labels) {
        checkFrame(s, l.frame, t.frames, "label");
        if (l.name.empty()) fault(s, "a label without a name");
    }
    for (int f : t.stops) checkFrame(s, f, t.frames, "stop");
    for (const auto& snd : t.sounds) {
        checkFrame(s, snd.frame, t.frames, "sound");
        if (snd.path.empty()) fault(s, "a sound without a path");
        // Written as a negated range because every comparison with NaN is false; `volume < 0 ||
        // volume > 1` would let NaN through.
        if (!(snd.volume >= 0 && snd.volume <= 1)) fault(s, "sound volume outside 0 to 1");
        if (snd.loops < 1) fault(s, "a sound played fewer than once");
    }
    for (std::size_t i = 0; i < t.tracks.size(); ++i) {
        const Track& tr = t.tracks[i];
        // Children are numbered from 1 in messages, so the track at index 0 is "child 1".
        std::string which = "child " + std::to_string(i + 1) + (tr.name.empty() ? "" : " (\"" + tr.name + "\")");
        if (tr.symbol < 0 || static_cast<std::size_t>(tr.symbol) >= doc.symbols.size())
            fault(s, which + " places symbol " + std::to_string(tr.symbol) + ", which does not exist");
        if (tr.from < 1 || tr.to < tr.from || tr.to > t.frames)
            fault(s, which + " lives on frames " + std::to_string(tr.from) + " to " + std::to_string(tr.to) +
                         " of a timeline of " + std::to_string(t.frames) + " frames");
        if (tr.keys.empty()) fault(s, which + " has no keyframe");
        // Zero lies below every legal frame, so the first key passes the order test. For a child
        // on frames 5 to 10, keys on 5 and 8 pass, while 5 and 5 are refused as a repeat.
        int previous = 0;
        for (const auto& k : tr.keys) {
            if (k.frame < tr.from || k.frame > tr.to || k.frame <= previous)
                fault(s, which + ": keyframe on frame " + std::to_string(k.frame) +
                             " is out of order or outside the child's frames");
            previous = k.frame;
            const KeyValues& v = k.values;
            if (!finite(v.x) || !finite(v.y) || !finite(v.scaleX) || !finite(v.scaleY) || !finite(v.rotation) ||
                !finite(v.alpha))
                fault(s, which + ": keyframe value that is not a finite number");
        }
    }
}

// The same fields are tested for every command, whatever its op, so those an op does not use must
// hold finite values too.
void checkShape(const Symbol& s, const ShapeSymbol& sh) {
    for (const auto& c : sh.commands) {
        if (!finite(c.a) || !finite(c.b) || !finite(c.c) || !finite(c.d) || !finite(c.line.thickness) ||
            !finite(c.line.alpha) || !finite(c.fill.alpha))
            fault(s, "drawing value that is not a finite number");
        for (const auto& st : c.fill.stops)
            if (st.ratio < 0 || st.ratio > 255 || !finite(st.alpha)) fault(s, "gradient stop out of range");
        if (c.fill.stops.size() > static_cast<std::size_t>(cliplimits::kMaxGradientStops))
            fault(s, "a gradient with more than 16 stops");
    }
}

// Depth and instance count of every timeline, refusing a timeline that contains itself.
class TreeCheck {
public:
    explicit TreeCheck(const ClipDocument& d) : doc_(d), state_(d.symbols.size(), 0), count_(d.symbols.size(), 0),
                                                depth_(d.symbols.size(), 0) {}

    // `level` bounds the recursion: any chain deeper than the nesting limit is refused.
    void visit(int i, int level = 0) {
        if (state_[i] == 2) return;
        const Symbol& s = doc_.symbols[i];
        // State 1 means the symbol is still open further up the call chain, as when A places B and
        // B places A.
        if (state_[i] == 1) fault(s, "contains itself (through its children)");
        if (level > cliplimits::kMaxNesting) fault(s, "timelines nested more than 32 deep");
        state_[i] = 1;
        long count = 1;
        int depth = 0;
        if (const TimelineSymbol* t = s.timeline()) {
            for (const auto& tr : t->tracks) {
                visit(tr.symbol, level + 1);
                // Each placement adds the child's whole subtree, even if the spans never overlap.
                // A timeline with 100 shapes counts 101; placing it 200 times gives 20201, which
                // is refused. The cap at limit + 1 keeps the sum small while still showing it as
                // too large.
                count = std::min(count + count_[tr.symbol], cliplimits::kMaxInstances + 1);
                depth = std::max(depth, depth_[tr.symbol] + 1);
            }
            // Needed besides the level test: a child finished earlier returns at once, so its
            // depth never shows in `level`. A shape has depth 0, so 32 nested timelines around one
            // give 32 and pass.
            if (depth > cliplimits::kMaxNesting) fault(s, "timelines nested more than 32 deep");
            if (count > cliplimits::kMaxInstances) fault(s, "needs more than 20000 display objects");
        }
        count_[i] = count;
        depth_[i] = depth;
        state_[i] = 2;
    }

private:
    const ClipDocument& doc_;
    std::vector<int> state_;  // 0 unseen, 1 being visited, 2 done
    std::vector<long> count_;
    std::vector<int> depth_;
};

}  // namespace

void validateClip(const ClipDocument& doc) {
    // The negated form also refuses NaN.
    if (!(doc.width > 0 && doc.width <= 1e6 && doc.height > 0 && doc.height <= 1e6))
        throw ClipFormatError("natural size must be positive and at most 1000000 units");
    if (doc.symbols.size() > cliplimits::kMaxSymbols) throw ClipFormatError("more than 65535 symbols");
    // The index is tested first, so the symbol is only looked up when it exists.
    if (doc.root < 0 || static_cast<std::size_t>(doc.root) >= doc.symbols.size() ||
        !doc.symbols[doc.root].timeline())
        throw ClipFormatError("the root is not a timeline of the file");
    std::set<std::string> names;
    long long pixels = 0;
    for (const auto& s : doc.symbols) {
        if (s.name.empty()) throw ClipFormatError("a symbol without a name");
        // insert reports false in `second` when the name was already there, so names are unique
        // and findSymbol has one answer.
        if (!names.insert(s.name).second) fault(s, "two symbols have this name");
        if (auto* t = std::get_if<TimelineSymbol>(&s.body)) checkTimeline(doc, s, *t);
        if (auto* sh = std::get_if<ShapeSymbol>(&s.body)) checkShape(s, *sh);
        if (auto* p = std::get_if<PictureSymbol>(&s.body)) {
            if (p->width < 1 || p->height < 1 || p->width > cliplimits::kMaxPictureSide ||
                p->height > cliplimits::kMaxPictureSide)
                fault(s, "picture size out of range");
            // The sum runs over the whole file: one picture of 8192 x 4096 uses up the limit
            // exactly, and one more pixel is refused.
            pixels += static_cast<long long>(p->width) * p->height;
            if (pixels > cliplimits::kMaxPicturePixels) fault(s, "the file's pictures hold more than 32 Mpixels");
        }
        if (auto* tx = std::get_if<TextSymbol>(&s.body)) {
            if (!finite(tx->x) || !finite(tx->y) || !(tx->width >= 0 && tx->width <= 1e6) ||
                !(tx->height >= 0 && tx->height <= 1e6))
                fault(s, "text box out of range");
            if (!(tx->size > 0 && tx->size <= 1000)) fault(s, "text size must be above 0 and at most 1000");
        }
    }
    TreeCheck tree(doc);
    // Starts from every symbol, not just the root, so timelines that nothing places obey the same
    // limits.
    for (std::size_t i = 0; i < doc.symbols.size(); ++i) tree.visit(static_cast<int>(i));
}

}  // namespace rt
