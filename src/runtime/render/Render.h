#pragma once
// Drawing a display tree into pixels. One backend (Cairo) answers these.
//
// Opacity multiplies down the tree child by child, as in Flash; a container drawn
// with a blend mode, a mask, a clip object or cacheAsBitmap is first made one
// picture. Erase takes alpha away from what its own container drew under it (that
// container is made one picture for it), or from the target picture of drawInto.
// Cached pictures are kept at the object's scale and turn and placed at whole
// pixels; they are redrawn when the content, a picture's pixels, the scale or the
// turn change.
#include <chrono>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Stage.h"

namespace rt::render {

// The rows [begin, end) of a screen whose pixels a drawing may have changed.
struct ChangedRows {
    int begin = 0, end = 0;
    bool empty() const { return begin >= end; }
};

// The whole screen: the stage's background colour, then its tree. `target` is the
// stage's size; it is overwritten. A screen held across frames (by a shared pointer)
// is repainted only where the frame changed, and the rows that may differ from what
// it held are returned.
ChangedRows renderStage(const Stage& stage, BitmapData& target);

// A screen of this size is to be drawn frame after frame: the memory its first frames'
// pictures will take is made ready meanwhile, off the calling thread.
void prepareForScreen(int width, int height);

// The whole screen drawn through `m` into a target of any size (a small copy of the
// screen, drawn once at that size): the background colour, then the tree. `target` is
// overwritten.
void renderStageInto(const Stage& stage, BitmapData& target, const Matrix& m);

// The same, cheaper for a much smaller copy (a thumbnail): drawn through `m` scaled
// twice with bilinear sampling, then each 2x2 block averaged into `target`. An object
// whose picture holds (see pictureHolds) is drawn from it, shrunk, not from its content.
void renderStageSmall(const Stage& stage, BitmapData& target, const Matrix& m);

enum class PictureState {
    Ready,     // the picture matches the object as it is (or it has nothing to keep)
    Drawing,   // a band was drawn; more are to come
    Changing,  // the content changed since the last ask: nothing drawn this time
};

// Cached pictures are drawn in bands of this many rows.
constexpr int kPictureBandRows = 160;

// Draws ahead of time, a band a call, the picture a cacheAsBitmap object is drawn
// from, placed where `o` now stands on the stage (whether or not it is shown). The
// first band is drawn only when the content is what it was at the call before, or
// `evenWhileChanging` (a picture needed soon); the bands go on if it changes, each
// kept with what it was drawn from, and bands over what moved since the frame asked
// in before wait (Changing while only those are left). The next drawing of the object
// uses the bands, drawing the rest and those whose content changed since. A stored
// picture that only a few objects keep from being up to date waits for its use, which
// draws their rows again. For an object that keeps its cached picture
// (keepsCachedPicture) while its cache is off, so that turning it on draws nothing.
PictureState preparePicture(const DisplayObject& o, bool evenWhileChanging = false);
// While a curtain of one opaque colour covers the whole screen (the topmost thing the
// stage draws), the screen shows it alone; this makes the pictures under it ready for
// when it lifts (cached pictures and copies of pictures at rest), about two milliseconds
// a call. Ready when no curtain covers the screen or nothing is left to make.
PictureState preparePicturesUnderCurtain(const Stage& stage);
// Makes ready, for about `budget` a call, what the first frame to show `o` where it now
// stands on the stage would make (its texts laid out and drawn, its pictures' holes and
// copies), though `o` itself is hidden: a clip kept hidden under a stand-in until then.
// Ready when nothing is left, or `o` is not on a stage.
PictureState preparePicturesAhead(const DisplayObject& o, std::chrono::microseconds budget);

// Whether `o`'s picture (cached, kept, or drawn ahead) shows it as it now stands.
// An object that keeps its picture is drawn on the screen from it while it does.
bool pictureHolds(const DisplayObject& o);

// Draws `source` and its subtree into `target` through `m`, over what is there.
// The source's own position, scale, rotation and alpha are not applied (its
// children's are). Clip polygons, given in root coordinates, are taken relative
// to the source as if it stood at the root.
void drawInto(BitmapData& target, const DisplayObject& source, const Matrix& m = {},
              BlendMode mode = BlendMode::Normal);

}  // namespace rt::render
