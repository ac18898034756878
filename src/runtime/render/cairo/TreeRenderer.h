#pragma once
// Draws display objects into a Cairo context: transforms, inherited opacity, blend
// modes, polygon clips in root coordinates, soft masks and cached bitmaps.
#include <cairo.h>

#include <chrono>
#include <optional>
#include <memory>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/CairoSurface.h"
#include "runtime/render/cairo/DrawnRecord.h"

namespace rt::render {

class BitmapCache;
class DirectFrame;
struct CacheKey;
struct DrawnBand;
struct DirectItem;
struct KeptPrefix;
struct ScaledCopy;

class TreeRenderer {
public:
    // rootToDevice maps the root's coordinates (where clip polygons are given) to
    // the context's pixels.
    TreeRenderer(cairo_t* cr, const Matrix& rootToDevice) : cr_(cr), base_(rootToDevice) {}

    // An object of the tree, placed by its own matrix in its parent's space `parent`,
    // at the opacity its ancestors give it.
    void drawChild(const DisplayObject& o, const Matrix& parent, double alpha);
    // The object's own drawing and its children through `m` (own space -> pixels),
    // without its own opacity, blend mode, clip or mask.
    void drawContent(const DisplayObject& o, const Matrix& m, double alpha);

    // Plans which of the root's descendants `frame` draws itself (the renderer's
    // matrix must be the identity), and from then on hands them to it. Builds the
    // cached pictures the plan looks at. `under`, drawn before the root, is planned first.
    void planDirect(const DisplayObject& root, DirectFrame& frame, const DisplayObject* under = nullptr);
    // Makes ready, until `until`, the pictures under the curtain that covers the root's
    // width x height (see render::preparePicturesUnderCurtain); true when none is left.
    bool prepareUnderCurtain(const DisplayObject& root, const DisplayObject* under, int width, int height,
                             std::chrono::steady_clock::time_point until);
    // The same for `o` as it stands on a screen of width x height, shown or not (see
    // render::preparePicturesAhead).
    bool prepareAhead(const DisplayObject& o, int width, int height, std::chrono::steady_clock::time_point until);

    // Draws the next band of o's cached picture as drawn through `m` (see
    // render::preparePicture).
    PictureState prepareCache(const DisplayObject& o, const Matrix& m, bool evenWhileChanging);

    // From now on an object whose picture at its place on the screen holds (see
    // render::pictureHolds) is drawn from that picture, scaled to where it is drawn now:
    // a small copy of the screen draws what the screen draws it from, once.
    void drawHeldPictures() { heldPictures_ = true; }

    // A picture's placements in the cached pictures drawn this frame become the last
    // frame's: a picture placed as it was then is at rest.
    static void pictureFrameDone();

private:
    void composite(const DisplayObject& o, const Matrix& m, double alpha);
    void copyFadedOut(const DisplayObject& o, const Matrix& parent);
    void compositeWithCairo(const DisplayObject& o, const Matrix& m, double alpha);
    void planChild(const DisplayObject& o, const Matrix& parent, double alpha);
    bool planItem(const DisplayObject& o, const Matrix& m, double alpha);
    bool prepareChild(const DisplayObject& o, const Matrix& parent, double alpha, int width, int height,
                      std::chrono::steady_clock::time_point until);
    BitmapCache* freshCache(const DisplayObject& o, const Matrix& m, CacheKey& key, bool& tooLarge);
    static BitmapCache& cacheOf(const DisplayObject& o);
    static bool cacheBox(const DisplayObject& o, const Matrix& m, BitmapCache& cache, int& x0, int& y0, int& width,
                         int& height, bool& tooLarge);
    // `repainted`: where a picture was painted another way than when its band was last drawn.
    // True when a copy of a picture it draws (see scaledCopyAhead) was not whole yet: the
    // rows are to be drawn again. Only with `copyRowsAhead`, the rows such copies may draw.
    // With `prefix`, each band starts from it where it holds the band, and keeps it where not.
    bool drawCacheRows(const DisplayObject& o, const Matrix& m, const CacheKey& key, BitmapCache& cache, int begin,
                       int end, PictureArea* repainted = nullptr, int* copyRowsAhead = nullptr,
                       KeptPrefix* prefix = nullptr);
    // What a drawing in part from `before` to `now` can start from (none when not worth it).
    static KeptPrefix* keptPrefixFor(const DisplayObject& o, BitmapCache& cache, const std::vector<DrawnNode>& before,
                                     const std::vector<DrawnNode>& now);
    void reachPrefixEnd();
    void notePainted(const DisplayObject& o, const Matrix& m, bool copied);
    // Object space -> the picture's pixels.
    static Matrix drawingMatrix(const Matrix& m, const CacheKey& key, const BitmapCache& cache);
    static void storeDrawn(const DisplayObject& o, const Matrix& m, const CacheKey& key, BitmapCache& cache);
    // A stored picture at this place and box that only some objects' rows keep from
    // being the picture of `key`.
    static bool storedUpToDateInPart(const DisplayObject& o, const Matrix& m, const CacheKey& key,
                                     const BitmapCache& cache, int x0, int y0, int width, int height);
    // What the picture would be drawn from now (shared with a band drawn from the same).
    static std::shared_ptr<const DrawnBand> drawnNow(const DisplayObject& o, const Matrix& m, const CacheKey& key,
                                                     const BitmapCache& cache);
    // Band `band` of a picture `height` rows high, drawn from `from`, is what `now` draws there.
    static bool bandHolds(const DrawnBand& from, const DrawnBand& now, int band, int height);
    bool paintHeldPicture(const DisplayObject& o, double alpha);
    // The copy a picture at rest drawn through `m` at `alpha` is painted from here, if
    // any; `pending` when one made ahead is not whole yet.
    std::optional<ScaledCopy> restingCopy(const Bitmap& b, const Matrix& m, double alpha, bool& pending);
    bool paintCopy(const Bitmap& b, const Matrix& m, double alpha);
    bool copyByRows(const ScaledCopy& copy);
    bool maskCopy(const Bitmap& b, const Matrix& m, const DisplayObject& coverage, double alpha, bool useMaskAlpha);
    bool maskCopyByRows(const ScaledCopy& copy, cairo_pattern_t* cover);
    void clearBand();
    bool clipToPolygon(const std::vector<Point>& rootPoints);
    PatternHandle groupContent(const DisplayObject& o, const Matrix& m);
    PatternHandle cachedContent(const DisplayObject& o, const Matrix& m);
    PatternHandle maskCoverage(const DisplayObject& masked, const DisplayObject& mask, const Matrix& m,
                               double alpha, bool useMaskAlpha);

    cairo_t* cr_;
    Matrix base_;
    DirectFrame* direct_ = nullptr;
    bool directHere_ = false;  // what is drawn now goes straight onto the frame's target
    bool inPicture_ = false;   // drawing a cached picture
    BitmapCache* picture_ = nullptr;  // that picture, and the band drawn now
    int band_ = -1;
    std::optional<IntRect> uncleared_;  // the band's pixels, while nothing is drawn there yet
    PictureArea repainted_;
    bool copyOnScreen_ = false;  // drawing a cut picture's content on the screen
    bool copyCut_ = false;       // drawing a cut picture's content, on the screen or in a picture
    IntRect copyShows_;          // where it shows, in the pixels drawn into
    int* copyRowsAhead_ = nullptr;  // drawing a band ahead of time: copies made a few rows a call
    bool copiesPending_ = false;    // a copy this band needs is not whole yet
    bool heldPictures_ = false;
    KeptPrefix* prefix_ = nullptr;  // drawing a picture in part from its kept prefix
    std::vector<const DisplayObject*> prefixPath_;  // the prefix end's ancestors within the picture
    IntRect bandArea_;
    bool skipping_ = false;  // the band holds the prefix: nothing is drawn until its end
    bool keeping_ = false;   // the band's prefix is kept at its end
};

// Lets every visible object (and every mask outside the tree) bring its drawing up
// to date before a frame is drawn.
void prepareTree(const DisplayObject& o);
// The same a step at a time (see DisplayObject::prepareStepForDrawing): true when a
// step was taken, false when the whole tree is ready.
bool prepareTreeStep(const DisplayObject& o);

cairo_operator_t operatorFor(BlendMode m);
// Drawn straight onto what lies under it, children included: no clip, mask, cache,
// blend mode or erasing child isolates it.
bool drawnStraight(const DisplayObject& o);
bool drawable(const Matrix& m);  // invertible and finite
// Placed as the screen's drawing places it: parent after parent from the root down.
Matrix screenPlacement(const DisplayObject& o);
// A bitmap's picture pixels -> device pixels, for the object drawn through m.
Matrix pictureMatrix(const Bitmap& b, const Matrix& m);
// Where an object's drawing can reach through m: its pictures whole (a text field's
// picture may be larger than its box), its graphics with their lines, and (unless
// `ownOnly`) every visible descendant.
Rect drawnBounds(const DisplayObject& o, const Matrix& m, bool ownOnly);

}  // namespace rt::render
