/*
 * Draws a stage or a single object into a bitmap through Cairo, and prepares cached pictures
 * before they are needed. The drawing functions prepare the object tree, let a TreeRenderer draw
 * into a surface for the bitmap, then release the context, flush the surface and mark the bitmap
 * changed, in that order. The screen's own path also plans a DirectFrame and reports the rows it
 * painted. The preparing functions use a renderer without a Cairo context and return Drawing while
 * work remains, so that a caller can come back for more.
 */
#include "runtime/render/Render.h"

#include <chrono>
#include <optional>
#include <vector>

#include "runtime/render/cairo/BitmapCache.h"
#include "runtime/render/cairo/CairoPaint.h"
#include "runtime/render/cairo/CairoSurface.h"
#include "runtime/render/cairo/DirectFrame.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "runtime/render/cairo/SpareSurfaces.h"
#include "runtime/render/cairo/TreeRenderer.h"

namespace rt::render {

namespace {

void drawStageInto(const Stage& stage, BitmapData& target, const Matrix& m, bool fromHeldPictures) {
    prepareTree(stage);
    const DisplayObject* under = stage.underlay().get();
    if (under) prepareTree(*under);
    SurfaceHandle surface = surfaceFor(target);
    ContextHandle cr(cairo_create(surface.get()));
    const std::uint32_t bg = stage.backgroundColor();
    // Each channel is scaled from 0..255 to Cairo's 0..1: 0x336699 gives 0.2, 0.4, 0.6.
    cairo_set_source_rgb(cr.get(), ((bg >> 16) & 255) / 255.0, ((bg >> 8) & 255) / 255.0, (bg & 255) / 255.0);
    // SOURCE replaces whatever the target held instead of blending with it. OVER is restored
    // before the stage is drawn, or each drawing would replace what lies under it.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    // With a matrix that cannot be drawn through, the target still gets the plain background.
    if (drawable(m)) {
        TreeRenderer r(cr.get(), m);
        if (fromHeldPictures) r.drawHeldPictures();
        if (under) r.drawChild(*under, m, 1);
        r.drawContent(stage, m, 1);
    }
    cr.reset();
    // Cairo may hold back drawing until a flush, so this comes before the pixels are read
    // directly, as renderStageSmall does.
    cairo_surface_flush(surface.get());
    target.markChanged();
}

}  // namespace

void renderStageInto(const Stage& stage, BitmapData& target, const Matrix& m) { drawStageInto(stage, target, m, false); }

// Draws at twice the size and averages each block of two by two pixels into one. The temporary
// bitmap has four times the target's pixels.
void renderStageSmall(const Stage& stage, BitmapData& target, const Matrix& m) {
    BitmapData twice(target.width() * 2, target.height() * 2, false, 0xFF000000);
    {
        // Lasts for this block only, so it covers the double-size drawing and nothing later.
        QuickSmoothing quick;
        // `m` applies first and the doubling after it: a point that `m` puts at (10, 5) is drawn
        // at (20, 10).
        drawStageInto(stage, twice, Matrix::scaling(2, 2).after(m), true);
    }
    // Strides are in bytes and the pointers step by 32-bit pixels. A row is reached by its stride,
    // not its width, since rows may be padded.
    const int from = twice.stride() / 4, to = target.stride() / 4;
    for (int y = 0; y < target.height(); ++y) {
        const std::uint32_t* a = twice.data() + std::ptrdiff_t(2 * y) * from;
        const std::uint32_t* b = a + from;
        std::uint32_t* out = target.data() + std::ptrdiff_t(y) * to;
        for (int x = 0; x < target.width(); ++x) {
            const std::uint32_t p[4] = {a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]};
            std::uint32_t px = 0xFF000000u;
            for (int shift : {0, 8, 16}) {
                // Starting at 2 rounds to nearest: 10, 10, 11, 11 sum to 44 and give 11. The
                // largest sum, 1022, still gives 255, so no channel spills into the next.
                std::uint32_t sum = 2;
                for (std::uint32_t q : p) sum += (q >> shift) & 255;
                px |= (sum / 4) << shift;
            }
            out[x] = px;
        }
    }
    // The averaged pixels were written straight to memory, and drawStageInto marked only the
    // temporary bitmap.
    target.markChanged();
}

ChangedRows renderStage(const Stage& stage, BitmapData& target) {
    // A transparent target takes the ordinary path and reports every row. It also returns before
    // the frame-done calls below, so it does not age the scaled copies.
    if (target.transparent()) {
        renderStageInto(stage, target, {});
        return {0, target.height()};
    }
    prepareTree(stage);
    const DisplayObject* under = stage.underlay().get();
    if (under) prepareTree(*under);
    SurfaceHandle surface = surfaceFor(target);
    ContextHandle cr(cairo_create(surface.get()));
    TreeRenderer r(cr.get(), {});
    ChangedRows changed;
    {
        // An opaque screen: pictures and bands go straight into its pixels, and
        // nothing is drawn under an opaque picture, the background included. The
        // frame ends after the screen is marked changed.
        std::optional<DirectFrame> frame;
        frame.emplace(target, surface.get());
        const DisplayObject* curtain = coveringCurtain(stage, target.width(), target.height());
        // Planned before the background and the clip, since what the opaque pictures cover has to
        // be known by then.
        r.planDirect(stage, *frame, under);
        frame->paintBackground(stage.backgroundColor() & 0xFFFFFF);
        frame->clipCairo(cr.get());
        if (curtain) {
            r.drawChild(*curtain, {}, 1);  // nothing under it shows
        } else {
            if (under) r.drawChild(*under, {}, 1);
            r.drawContent(stage, {}, 1);
        }
        // Read while the frame still exists; it is destroyed at the end of this block.
        const auto [begin, end] = frame->paintedRows();
        changed = {begin, end};
        cr.reset();
        cairo_surface_flush(surface.get());
        target.markChanged();
    }
    // Copies not drawn in this frame may be dropped here and the frame count moves on, so this
    // runs once a frame, after all its drawing.
    scaledCopiesFrameDone();
    TreeRenderer::pictureFrameDone();
    return changed;
}

void prepareForScreen(int width, int height) { prepareSparesForScreen(width, height); }

PictureState preparePicturesUnderCurtain(const Stage& stage) {
    // With no curtain over the whole stage there is nothing to prepare under, and the caller need
    // not wait.
    if (!coveringCurtain(stage, stage.stageWidth(), stage.stageHeight())) return PictureState::Ready;
    prepareTree(stage);
    const DisplayObject* under = stage.underlay().get();
    if (under) prepareTree(*under);
    TreeRenderer r(nullptr, {});
    // The time limit starts after the trees are prepared, so that work is not counted in it.
    const auto until = std::chrono::steady_clock::now() + kCurtainPreparation;
    return r.prepareUnderCurtain(stage, under, stage.stageWidth(), stage.stageHeight(), until) ? PictureState::Ready
                                                                                                : PictureState::Drawing;
}

PictureState preparePicturesAhead(const DisplayObject& o, std::chrono::microseconds budget) {
    const Stage* stage = o.stage();
    if (!stage) return PictureState::Ready;
    // One deadline for the texts and the copies together. The clock is read only after a text
    // step, so even a budget of zero gets one step done and repeated calls move forward.
    const auto until = std::chrono::steady_clock::now() + budget;
    // Texts first: their pictures are what the copies are made from.
    while (prepareTreeStep(o))
        if (std::chrono::steady_clock::now() >= until) return PictureState::Drawing;
    TreeRenderer r(nullptr, {});
    return r.prepareAhead(o, stage->stageWidth(), stage->stageHeight(), until) ? PictureState::Ready
                                                                              : PictureState::Drawing;
}

// False when the object has no cached picture, or has one made for another key than its present
// placement on screen gives. Nothing is drawn or prepared here.
bool pictureHolds(const DisplayObject& o) {
    const auto& slot = const_cast<DisplayObject&>(o).renderCache();
    return slot && std::static_pointer_cast<BitmapCache>(slot)->matches(cacheKeyFor(o, screenPlacement(o)));
}

PictureState preparePicture(const DisplayObject& o, bool evenWhileChanging) {
    const Matrix m = screenPlacement(o);
    // Ready here means there is nothing to wait for; answering Drawing would keep a caller asking
    // for a picture that cannot be drawn.
    if (!drawable(m)) return PictureState::Ready;
    // A page's text picture costs milliseconds to lay out and as many to draw: one step a call.
    if (prepareTreeStep(o)) return PictureState::Drawing;
    TreeRenderer r(nullptr, {});
    return r.prepareCache(o, m, evenWhileChanging);
}

// Draws over what the target already holds, without clearing it. With an undrawable matrix the
// target is neither touched nor marked changed.
void drawInto(BitmapData& target, const DisplayObject& source, const Matrix& m, BlendMode mode) {
    if (!drawable(m)) return;
    prepareTree(source);
    SurfaceHandle surface = surfaceFor(target);
    ContextHandle cr(cairo_create(surface.get()));
    TreeRenderer r(cr.get(), m);
    if (mode == BlendMode::Normal || !source.isContainer()) {
        cairo_set_operator(cr.get(), operatorFor(mode));
        r.drawContent(source, m, 1);
    } else {
        // A container blends as one picture, not child by child.
        cairo_push_group(cr.get());
        r.drawContent(source, m, 1);
        cairo_pop_group_to_source(cr.get());
        cairo_identity_matrix(cr.get());
        // Set after the group is popped, so that the children inside it were drawn with the normal
        // operator. Under a darkening mode, two overlapping children drawn one by one would darken
        // their overlap twice.
        cairo_set_operator(cr.get(), operatorFor(mode));
        cairo_paint(cr.get());
    }
    cr.reset();
    cairo_surface_flush(surface.get());
    target.markChanged();
}

}  // namespace rt::render
