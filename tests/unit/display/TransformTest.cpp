// Matrices, placement through parents, bounds and the width/height setters.
#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"

using namespace rt;

namespace {
void expectPoint(Point p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}
}  // namespace

TEST(Matrix, AfterAppliesTheFirstMatrixFirst) {
    const Matrix move = Matrix::translation(10, 0), turn = Matrix::rotationRadians(kPi / 2);
    expectPoint(turn.after(move).apply({1, 0}), 0, 11);   // moved, then turned
    expectPoint(move.after(turn).apply({1, 0}), 10, 1);   // turned, then moved
    const Matrix m = Matrix{2, 0.5, -1, 3, 7, -4};
    const Point p{3, -2};
    expectPoint(m.inverted().apply(m.apply(p)), p.x, p.y);
    EXPECT_TRUE(Matrix::scaling(0, 1).inverted().isIdentity());  // not invertible
}

TEST(Matrix, GradientBoxMapsTheUnitSquareOntoTheBox) {
    const Matrix g = Matrix::gradientBox(200, 100, 0, 10, 20);
    expectPoint(g.apply({-819.2, -819.2}), 10, 20);
    expectPoint(g.apply({819.2, 819.2}), 210, 120);
    // Turned a quarter: the gradient runs down the box, over its height.
    const Matrix r = Matrix::gradientBox(200, 100, kPi / 2);
    expectPoint(r.apply({819.2, 0}), 100, 100);
    expectPoint(r.apply({-819.2, 0}), 100, 0);
}

TEST(Transform, LocalAndGlobalThroughScaledAndRotatedParents) {
    Sprite root;
    auto app = make<Sprite>();
    app->setScaleX(0.5);  // squeezed horizontally, as the book's container
    app->setX(100);
    auto page = make<Sprite>();
    page->setPosition(20, 10);
    page->setRotation(90);
    page->setScaleY(2);
    auto leaf = make<Shape>();
    leaf->setPosition(4, 0);
    root.addChild(app);
    app->addChild(page);
    page->addChild(leaf);
    // leaf (0,0) -> page (4,0) -> turned 90°: (0,4) + (20,10) = (20,14) -> app: x*0.5+100.
    expectPoint(leaf->localToGlobal({0, 0}), 110, 14);
    // A local y step is scaled by 2 then turned to -x.
    expectPoint(leaf->localToGlobal({0, 1}), 109, 14);
    expectPoint(leaf->globalToLocal({109, 14}), 0, 1);
}

TEST(Transform, BoundsInAnotherSpace) {
    Sprite root;
    auto box = make<Sprite>();
    box->setPosition(50, 50);
    box->setScale(2);
    auto sq = make<Shape>();
    sq->graphics().beginFill(0);
    sq->graphics().drawRect(-5, -5, 10, 10);
    sq->setRotation(45);
    box->addChild(sq);
    root.addChild(box);
    const Rect own = sq->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(own.width, 10);
    const Rect inRoot = sq->getBounds(&root);
    const double half = 5 * std::sqrt(2.0) * 2;
    EXPECT_NEAR(inRoot.x, 50 - half, 1e-9);
    EXPECT_NEAR(inRoot.width, 2 * half, 1e-9);
    // Invisible children do not count.
    auto far = make<Shape>();
    far->graphics().beginFill(0);
    far->graphics().drawRect(100, 100, 1, 1);
    far->setVisible(false);
    box->addChild(far);
    EXPECT_NEAR(box->getBounds(box.get()).right(), 5 * std::sqrt(2.0), 1e-9);
}

TEST(Transform, WidthAndHeightSetTheScale) {
    auto bmd = std::make_shared<BitmapData>(200, 100);
    Bitmap b(bmd);
    b.setWidth(50);
    EXPECT_DOUBLE_EQ(b.scaleX(), 0.25);
    EXPECT_DOUBLE_EQ(b.width(), 50);
    b.setHeight(300);
    EXPECT_DOUBLE_EQ(b.scaleY(), 3);
    b.setScaleX(0);
    b.setWidth(400);  // from scale 0 the unscaled picture decides
    EXPECT_DOUBLE_EQ(b.scaleX(), 2);
    Sprite empty;
    empty.setWidth(10);  // nothing drawn: no effect
    EXPECT_DOUBLE_EQ(empty.scaleX(), 1);
}
