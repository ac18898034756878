// Pixel probes of compositing: blend modes, clips in screen coordinates, soft masks,
// gradients and bitmap fills.
#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

// The offset goes into the drawing and the shape itself stays at (0, 0), so a test can still move
// it with setPosition. The alpha belongs to the fill, not to the object's own opacity.
ShapePtr rect(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1) {
    auto s = make<Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

BitmapDataPtr solid(int w, int h, std::uint32_t argb) { return std::make_shared<BitmapData>(w, h, true, argb); }

// The screen has no alpha channel and an unset stage background comes out black, which is why the
// probes below expect 0xFF000000 wherever nothing was drawn.
BitmapData draw(const Stage& stage) {
    BitmapData screen(stage.stageWidth(), stage.stageHeight(), false);
    render::renderStage(stage, screen);
    return screen;
}

}  // namespace

TEST(Compositing, DarkenKeepsTheDarkerOfEachChannel) {
    Stage stage(20, 10);
    stage.addChild(rect(0, 0, 20, 10, 0x808080));
    auto band = rect(0, 0, 10, 10, 0x40C0FF);
    band->setBlendMode(BlendMode::Darken);
    stage.addChild(band);
    // Darkening 80 with black gives 0, and at half strength that is mixed evenly with the 80
    // below, leaving 40. In the left band the channels are compared one by one: 40 against 80
    // gives 40, while C0 and FF both lose to 80.
    auto half = rect(10, 0, 10, 10, 0x000000, 0.5);  // darken at half strength
    half->setBlendMode(BlendMode::Darken);
    stage.addChild(half);
    const BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(5, 5), 0xFF408080, 1);
    EXPECT_ARGB_NEAR(s.getPixel32(15, 5), 0xFF404040, 1);
}

TEST(Compositing, DarkenOfAContainerBlendsItAsOnePicture) {
    Stage stage(10, 10);
    stage.addChild(rect(0, 0, 10, 10, 0x606060));
    auto group = make<Sprite>();
    group->addChild(rect(0, 0, 10, 10, 0xFFFFFF));
    group->addChild(rect(0, 0, 10, 10, 0x2080FF));
    // The mode is set on the group and not on its children, so they must first be drawn together
    // normally before the result meets the backdrop.
    group->setBlendMode(BlendMode::Darken);
    stage.addChild(group);
    // Child by child, the white would change nothing and the blue would give 20 60 60;
    // as one picture the group is 2080FF, darkened against 606060 the same: 206060.
    EXPECT_ARGB_NEAR(draw(stage).getPixel32(5, 5), 0xFF206060, 1);
}

TEST(Compositing, EraseIntoBitmapDataTakesAlphaAway) {
    BitmapData target(10, 10, true, 0xFFFFFFFF);
    Sprite strokes;
    strokes.graphics().beginFill(0xFF0000);
    strokes.graphics().drawRect(0, 0, 5, 10);
    strokes.graphics().beginFill(0x00FF00, 0.5);
    strokes.graphics().drawRect(5, 0, 5, 5);
    // Erasing multiplies the target's alpha by one minus the alpha of the stroke: the opaque left
    // half drops to 0 and the half-strength corner to 80. The pixel at (7, 7) lies under neither
    // rectangle and keeps its value.
    render::drawInto(target, strokes, {}, BlendMode::Erase);
    EXPECT_EQ(target.getPixel32(2, 2) >> 24, 0u);
    EXPECT_ARGB_NEAR(target.getPixel32(7, 2), 0x80FFFFFF, 1);  // colour of the eraser unused
    EXPECT_EQ(target.getPixel32(7, 7), 0xFFFFFFFFu);
}

TEST(Compositing, EraseInsideAContainerRemovesOnlyItsSiblings) {
    Stage stage(10, 10);
    stage.setBackgroundColor(0x0000FF);
    auto layer = make<Sprite>();
    layer->addChild(rect(0, 0, 10, 10, 0xFFFFFF));
    auto hole = rect(0, 0, 5, 10, 0);
    // The eraser works on the layer's own picture before that reaches the stage. Applied to the
    // screen directly, it would take the blue background away as well.
    hole->setBlendMode(BlendMode::Erase);
    layer->addChild(hole);
    stage.addChild(layer);
    const BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(2, 5), 0xFF0000FF, 0);  // the background shows through
    EXPECT_ARGB_NEAR(s.getPixel32(7, 5), 0xFFFFFFFF, 0);
}

TEST(Compositing, PolygonClipIsInScreenPixelsUnderAScaledParent) {
    Stage stage(200, 100);
    auto app = make<Sprite>();
    app->setScaleX(0.5);
    // Half scale and an offset of 50 put page x at 50 + x / 2 on the screen. A clip read in the
    // page's own space would end at x = 125 and lose the probe at (140, 5), so that probe tells
    // the two readings apart.
    app->setX(50);
    auto page = make<Bitmap>(solid(200, 100, 0xFFFF0000));  // covers x 50..150 on screen
    app->addChild(page);
    stage.addChild(app);
    // Triangle in screen pixels: (100,0) (150,0) (150,50).
    page->setClipPolygon({{100, 0}, {150, 0}, {150, 50}});
    const BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(140, 5), 0xFFFF0000, 0);
    EXPECT_ARGB_NEAR(s.getPixel32(110, 40), 0xFF000000, 0);  // below the diagonal
    EXPECT_ARGB_NEAR(s.getPixel32(90, 5), 0xFF000000, 0);    // page there, clip not
    EXPECT_ARGB_NEAR(s.getPixel32(145, 60), 0xFF000000, 0);
}

TEST(Compositing, PolygonClipOnATurnedBitmap) {
    Stage stage(100, 100);
    auto flap = make<Bitmap>(solid(100, 100, 0xFF00FF00), true);
    flap->setPosition(100, 0);
    flap->setRotation(90);  // covers the screen, turned about its corner
    // Keeps the lower half of the screen. Read in the bitmap's turned space, the same polygon
    // would keep the left half instead.
    flap->setClipPolygon({{0, 50}, {100, 50}, {100, 100}, {0, 100}});
    stage.addChild(flap);
    const BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(50, 75), 0xFF00FF00, 0);
    EXPECT_ARGB_NEAR(s.getPixel32(50, 25), 0xFF000000, 0);
}

TEST(Compositing, ClipsOfNestedObjectsIntersect) {
    Stage stage(100, 100);
    auto outer = make<Sprite>();
    outer->setClipPolygon({{0, 0}, {60, 0}, {60, 100}, {0, 100}});
    auto inner = rect(0, 0, 100, 100, 0xFFFFFF);
    // The outer clip ends at x = 60 and the inner one starts at x = 40, so just the strip between
    // them shows. The probes at 30 and 70 each lie inside one clip but outside the other.
    inner->setClipPolygon({{40, 0}, {100, 0}, {100, 100}, {40, 100}});
    outer->addChild(inner);
    stage.addChild(outer);
    const BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(50, 50), 0xFFFFFFFF, 0);
    EXPECT_ARGB_NEAR(s.getPixel32(30, 50), 0xFF000000, 0);
    EXPECT_ARGB_NEAR(s.getPixel32(70, 50), 0xFF000000, 0);
}

TEST(Compositing, RadialSoftMaskOnACachedLayerFollowsTheMasksAlpha) {
    Stage stage(200, 100);
    auto book = make<Sprite>();
    auto layer = make<Sprite>();
    layer->addChild(rect(0, 0, 200, 100, 0xFFFFFF));
    auto oval = make<Shape>();
    // Both stops are black and differ in alpha alone, because a mask counts by its alpha and not
    // by its colour. The box starts at -40, so the gradient's centre is the shape's origin and
    // setPosition places the middle of the light.
    oval->graphics().beginGradientFill(GradientType::Radial, {{0, 1, 0}, {0, 0, 255}},
                                       Matrix::gradientBox(80, 80, 0, -40, -40));
    oval->graphics().drawEllipse(-40, -40, 80, 80);
    oval->setPosition(100, 50);
    book->addChild(layer);
    book->addChild(oval);
    stage.addChild(book);
    layer->setCacheAsBitmap(true);
    oval->setCacheAsBitmap(true);
    layer->setMask(oval);
    BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(100, 50), 0xFFFFFFFF, 6);  // full at the centre
    EXPECT_ARGB_NEAR(s.getPixel32(120, 50), 0xFF808080, 6);  // half way out: half
    EXPECT_ARGB_NEAR(s.getPixel32(139, 50), 0xFF000000, 8);  // nothing at the rim
    EXPECT_ARGB_NEAR(s.getPixel32(10, 10), 0xFF000000, 0);   // nor outside
    // Layer and mask were both cached by the first draw, so this also checks that a later change
    // to the mask is not hidden by an old picture. At the new centre half opacity gives 80; x =
    // 100 is now 40 px away, on the rim.
    oval->setAlpha(0.5);  // the mask's own opacity scales what shows
    oval->setX(60);       // and the light follows the mask
    s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(60, 50), 0xFF808080, 3);
    EXPECT_ARGB_NEAR(s.getPixel32(100, 50), 0xFF000000, 8);
}

TEST(Compositing, SoftMaskOutsideTheTreeStandsInTheMaskedObjectsParent) {
    Stage stage(100, 100);
    auto holder = make<Sprite>();
    holder->setPosition(50, 0);
    auto content = rect(-50, 0, 100, 100, 0xFFFFFF);
    holder->addChild(content);
    stage.addChild(holder);
    // The mask is never added to a parent, so its place is taken in the space of the masked
    // object's parent. Taken in stage space it would cover x 10..30, and the probe at (20, 20)
    // would be white.
    auto mask = rect(0, 0, 20, 20, 0);
    mask->setPosition(10, 10);  // in holder's space: screen 60..80
    content->setMask(mask);
    const BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(70, 20), 0xFFFFFFFF, 0);
    EXPECT_ARGB_NEAR(s.getPixel32(20, 20), 0xFF000000, 0);
}

TEST(Compositing, BitmapMaskErasedThroughItsPixels) {
    // A front picture shown through a picture mask that strokes erase.
    Stage stage(40, 40);
    stage.setBackgroundColor(0x00FF00);
    auto front = make<Bitmap>(solid(40, 40, 0xFFFF0000));
    auto maskData = solid(40, 40, 0xFFFFFFFF);
    auto maskBitmap = make<Bitmap>(maskData);
    stage.addChild(front);
    stage.addChild(maskBitmap);
    front->setCacheAsBitmap(true);
    maskBitmap->setCacheAsBitmap(true);
    front->setMask(maskBitmap);
    EXPECT_ARGB_NEAR(draw(stage).getPixel32(20, 20), 0xFFFF0000, 0);
    Shape stroke;
    stroke.graphics().lineStyle(10, 0xFF0000);
    stroke.graphics().moveTo(0, 20);
    stroke.graphics().lineTo(40, 20);
    // The stroke is 10 px wide around y = 20, so it clears rows 15 to 25 of the mask. The change
    // is made in the pixels and not through the display tree, and the cached mask still has to
    // show it in the next draw.
    render::drawInto(*maskData, stroke, {}, BlendMode::Erase);
    const BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(20, 20), 0xFF00FF00, 0);  // scratched: what lies under shows
    EXPECT_ARGB_NEAR(s.getPixel32(20, 5), 0xFFFF0000, 0);
}

TEST(Compositing, LinearGradientAlongItsBoxAndTurned) {
    Stage stage(100, 100);
    auto g = make<Shape>();
    g->graphics().beginGradientFill(GradientType::Linear, {{0xFF0000, 1, 0}, {0x0000FF, 1, 255}},
                                    Matrix::gradientBox(100, 50, 0, 0, 0));
    g->graphics().drawRect(0, 0, 100, 50);
    auto t = make<Shape>();  // turned a quarter: runs top to bottom
    t->graphics().beginGradientFill(GradientType::Linear, {{0xFFFFFF, 1, 0}, {0xFFFFFF, 0, 255}},
                                    Matrix::gradientBox(100, 50, kPi / 2, 0, 50));  // over the 50 px height
    t->graphics().drawRect(0, 50, 100, 50);
    stage.addChild(g);
    stage.addChild(t);
    const BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(0, 25), 0xFFFE0001, 3);
    EXPECT_ARGB_NEAR(s.getPixel32(99, 25), 0xFF0100FE, 3);
    EXPECT_ARGB_NEAR(s.getPixel32(50, 25), 0xFF800080, 3);
    EXPECT_ARGB_NEAR(s.getPixel32(50, 50), 0xFFFFFFFF, 4);
    EXPECT_ARGB_NEAR(s.getPixel32(50, 75), 0xFF808080, 4);
    EXPECT_ARGB_NEAR(s.getPixel32(10, 99), 0xFF000000, 4);
}

TEST(Compositing, GradientRatiosPlaceTheStops) {
    // Ratios run from 0 to 255 over the length of the box, so with 256 px the stop at 130 falls at
    // 130 / 255 * 256, about x = 130.5.
    Stage stage(256, 4);
    auto g = make<Shape>();
    // The darkest line of a shadow band: transparent edges, dark at ratio 130.
    g->graphics().beginGradientFill(GradientType::Linear, {{0xFFFFFF, 1, 0}, {0x000000, 1, 130}, {0xFFFFFF, 1, 255}},
                                    Matrix::gradientBox(256, 4));
    g->graphics().drawRect(0, 0, 256, 4);
    stage.addChild(g);
    const BitmapData s = draw(stage);
    int darkest = 0;
    // The stops are all grey, so comparing the lowest channel is enough. The strict comparison
    // keeps the first of equally dark columns.
    for (int x = 1; x < 256; ++x)
        if ((s.getPixel32(x, 2) & 255) < (s.getPixel32(darkest, 2) & 255)) darkest = x;
    EXPECT_NEAR(darkest, 130, 1);
}

TEST(Compositing, TiledBitmapFillWithoutSmoothing) {
    auto tex = std::make_shared<BitmapData>(2, 2, true, 0);
    tex->setPixel32(0, 0, 0xFFFF0000);
    tex->setPixel32(1, 0, 0xFF00FF00);
    tex->setPixel32(0, 1, 0xFF0000FF);
    tex->setPixel32(1, 1, 0xFFFFFFFF);
    Stage stage(20, 10);
    auto s = make<Shape>();
    // The flags are repeat, then smoothing. Repeated, a pixel shows the texel at its coordinates
    // modulo 2: (5, 2) gives (1, 0), green, and (6, 7) gives (0, 1), blue.
    s->graphics().beginBitmapFill(tex, {}, true, false);
    s->graphics().drawRect(0, 0, 8, 8);
    // The matrix puts the picture's corner at x = 10, so pixel (11, 1) is texel (1, 1). Without
    // repeat the remainder of the 8 px square stays empty.
    s->graphics().beginBitmapFill(tex, Matrix::translation(10, 0), false, false);
    s->graphics().drawRect(10, 0, 8, 8);
    stage.addChild(s);
    const BitmapData p = draw(stage);
    EXPECT_ARGB_NEAR(p.getPixel32(4, 0), 0xFFFF0000, 0);
    EXPECT_ARGB_NEAR(p.getPixel32(5, 2), 0xFF00FF00, 0);
    EXPECT_ARGB_NEAR(p.getPixel32(6, 7), 0xFF0000FF, 0);
    EXPECT_ARGB_NEAR(p.getPixel32(11, 1), 0xFFFFFFFF, 0);
    EXPECT_ARGB_NEAR(p.getPixel32(14, 4), 0xFF000000, 0);  // not repeated: nothing past the picture
}

TEST(Compositing, LineWithABitmapFillAndCaps) {
    // Vertical stripes, 2 px red then 2 px blue, stroked along a thick horizontal line.
    auto tex = std::make_shared<BitmapData>(4, 1, true, 0xFFFF0000);
    tex->fillRect({2, 0, 2, 1}, 0xFF0000FF);
    Stage stage(40, 20);
    auto line = make<Shape>();
    line->graphics().lineStyle(8, 0, 1, CapsStyle::Round);
    // Takes the place of the plain colour set by lineStyle, while the width and caps stay. The
    // stripes are fixed to the shape's space: 20 % 4 = 0 falls on red and 22 % 4 = 2 on blue.
    line->graphics().lineBitmapStyle(tex, {}, true, false);
    line->graphics().moveTo(10, 10);
    // At 8 px wide the line covers y 6..14, and the round caps carry it 4 px past its ends, to x =
    // 6 and x = 34.
    line->graphics().lineTo(30, 10);
    stage.addChild(line);
    const BitmapData p = draw(stage);
    EXPECT_ARGB_NEAR(p.getPixel32(20, 10), 0xFFFF0000, 0);
    EXPECT_ARGB_NEAR(p.getPixel32(22, 13), 0xFF0000FF, 0);
    EXPECT_ARGB_NEAR(p.getPixel32(8, 10), 0xFFFF0000, 0);  // the round cap reaches past the end
    EXPECT_ARGB_NEAR(p.getPixel32(20, 16), 0xFF000000, 0);
}

TEST(DrawInto, IgnoresTheSourcesOwnPlacementButNotItsChildren) {
    auto page = make<Sprite>();
    page->setPosition(500, 500);
    page->setScale(3);
    page->setAlpha(0.1);
    auto child = rect(0, 0, 4, 4, 0xFFFFFF);
    child->setPosition(2, 2);
    page->addChild(child);
    BitmapData snap(20, 20, true, 0);
    // The page's position, scale and opacity are left out, the child's offset of 2 and the
    // matrix's 1 are not: the square covers x 3..7 and y 2..6 in full white. Column 7 is the first
    // one past it.
    render::drawInto(snap, *page, Matrix::translation(1, 0));
    EXPECT_EQ(snap.getPixel32(4, 3), 0xFFFFFFFFu);
    EXPECT_EQ(snap.getPixel32(2, 3), 0u);
    EXPECT_EQ(snap.getPixel32(7, 3), 0u);
}

TEST(DrawInto, ClipPolygonsAreTakenRelativeToTheSource) {
    Sprite layer;
    auto pic = rect(0, 0, 10, 10, 0xFFFFFF);
    pic->setClipPolygon({{0, 0}, {5, 0}, {5, 10}, {0, 10}});
    layer.addChild(pic);
    BitmapData snap(20, 10, true, 0);
    // On a stage the clip would be in screen pixels; here it starts from the source's origin and
    // moves with the matrix, to x 10..15. The probe at 17 is inside the shifted rectangle but
    // outside the clip.
    render::drawInto(snap, layer, Matrix::translation(10, 0));
    EXPECT_EQ(snap.getPixel32(12, 5), 0xFFFFFFFFu);
    EXPECT_EQ(snap.getPixel32(17, 5), 0u);
    EXPECT_EQ(snap.getPixel32(2, 5), 0u);
}

TEST(Compositing, ClipObjectCutsByWhereItDrawsAndIsNotDrawnItself) {
    Stage stage(100, 100);
    auto page = rect(0, 0, 100, 100, 0xFF0000);
    auto shape = make<Shape>();
    shape->graphics().beginFill(0x00FF00);
    shape->graphics().drawPolygon({{0, 0}, {50, 0}, {0, 50}});
    shape->setAlpha(0.2);  // the clip's own opacity does not matter
    stage.addChild(page);
    stage.addChild(shape);
    // While it serves as a clip the shape lends its outline alone, so the page inside the triangle
    // stays pure red although the shape stands above it. Points with x + y beyond 50 are cut away.
    page->setClipObject(shape);
    BitmapData s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(10, 10), 0xFFFF0000, 0);
    EXPECT_ARGB_NEAR(s.getPixel32(60, 60), 0xFF000000, 0);
    // Now the shape is drawn again, with its own opacity: 0.2 of green over red leaves 0.8 * 255 =
    // CC red and 0.2 * 255 = 33 green.
    page->clearClip();  // back to a plain shape on top
    s = draw(stage);
    EXPECT_ARGB_NEAR(s.getPixel32(10, 10), 0xFFCC3300, 1);
    EXPECT_ARGB_NEAR(s.getPixel32(60, 60), 0xFFFF0000, 0);
}
