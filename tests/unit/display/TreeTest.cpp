// Containers: order of children, moving between parents, look-ups.
#include <gtest/gtest.h>

#include "runtime/display/Sprite.h"

using namespace rt;

namespace {
std::string names(const Sprite& s) {
    std::string out;
    for (const auto& c : s.children()) out += c->name();
    return out;
}
DisplayObjectPtr named(const char* n) {
    auto s = make<Shape>();
    s->setName(n);
    return s;
}
}  // namespace

TEST(Tree, AddAtIndexRemoveAndReorder) {
    Sprite box;
    auto a = named("a"), b = named("b"), c = named("c");
    box.addChild(a);
    box.addChild(b);
    box.addChildAt(c, 0);
    EXPECT_EQ(names(box), "cab");
    box.addChildAt(named("d"), 99);  // clamped to the end
    EXPECT_EQ(names(box), "cabd");
    box.setChildIndex(c.get(), 2);
    EXPECT_EQ(names(box), "abcd");
    box.setChildIndex(a.get(), -5);
    EXPECT_EQ(names(box), "abcd");
    EXPECT_EQ(box.getChildIndex(b.get()), 1);
    EXPECT_EQ(box.getChildByName("c"), c.get());
    EXPECT_EQ(box.getChildByName("zz"), nullptr);
    EXPECT_EQ(box.removeChild(b.get()), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(box.removeChild(b.get()), nullptr);
    EXPECT_EQ(box.removeChildAt(7), nullptr);
    EXPECT_EQ(box.numChildren(), 3);
    EXPECT_EQ(box.getChildAt(3), nullptr);
}

TEST(Tree, AddingAChildOfAnotherParentMovesIt) {
    Sprite p1, p2;
    auto a = named("a");
    p1.addChild(a);
    p1.addChild(named("x"));
    p2.addChild(a);
    EXPECT_EQ(names(p1), "x");
    EXPECT_EQ(names(p2), "a");
    EXPECT_EQ(a->parent(), &p2);
    // Re-adding to the same parent moves it to the top.
    p2.addChild(named("y"));
    p2.addChild(a);
    EXPECT_EQ(names(p2), "ya");
}

TEST(Tree, AContainerNeverHoldsItsOwnAncestor) {
    auto outer = make<Sprite>();
    auto inner = make<Sprite>();
    outer->addChild(inner);
    inner->addChild(outer);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(inner->numChildren(), 0);
    EXPECT_TRUE(outer->contains(inner.get()));
    EXPECT_FALSE(inner->contains(outer.get()));
}

TEST(Tree, ChildrenOutlivingTheirParentForgetIt) {
    auto a = named("a");
    {
        auto box = make<Sprite>();
        box->addChild(a);
    }
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->root(), a.get());
}

TEST(Tree, ChangesMarkTheContentOfEveryAncestor) {
    auto top = make<Sprite>(), mid = make<Sprite>();
    auto leaf = make<Shape>();
    top->addChild(mid);
    mid->addChild(leaf);
    const auto t0 = top->drawVersion(), m0 = mid->drawVersion(), l0 = leaf->drawVersion();
    leaf->graphics().beginFill(0);
    EXPECT_GT(top->drawVersion(), t0);
    EXPECT_GT(mid->drawVersion(), m0);
    EXPECT_GT(leaf->drawVersion(), l0);
    // Moving an object changes its parent's content, not its own.
    const auto m1 = mid->drawVersion(), l1 = leaf->drawVersion();
    leaf->setX(5);
    leaf->setAlpha(0.5);
    EXPECT_GT(mid->drawVersion(), m1);
    EXPECT_EQ(leaf->drawVersion(), l1);
    const auto m2 = mid->drawVersion();
    leaf->setX(5);  // unchanged value
    EXPECT_EQ(mid->drawVersion(), m2);
}

// Nothing of a hidden object is drawn: what changes in it, or its coming and going, moves
// no drawing above it, while showing it, or a change in a hidden mask, does.
TEST(Tree, WhatChangesInAHiddenObjectChangesNoDrawingAboveIt) {
    auto top = make<Sprite>();
    auto hidden = make<Sprite>();
    auto leaf = make<Shape>();
    hidden->addChild(leaf);
    hidden->setVisible(false);
    auto version = top->drawVersion();
    top->addChild(hidden);
    EXPECT_EQ(top->drawVersion(), version);
    const auto h0 = hidden->drawVersion();
    leaf->graphics().beginFill(0);
    leaf->setX(3);
    EXPECT_EQ(top->drawVersion(), version);
    EXPECT_GT(hidden->drawVersion(), h0);  // its own picture would be drawn again
    hidden->setVisible(true);
    EXPECT_GT(top->drawVersion(), version);
    version = top->drawVersion();
    leaf->setX(4);
    EXPECT_GT(top->drawVersion(), version);  // shown: as any child
    hidden->setVisible(false);
    version = top->drawVersion();
    top->removeChild(hidden.get());
    EXPECT_EQ(top->drawVersion(), version);

    // A hidden mask is drawn all the same.
    auto masked = make<Shape>();
    auto mask = make<Shape>();
    top->addChild(masked);
    top->addChild(mask);
    mask->setVisible(false);
    masked->setMask(mask);
    version = top->drawVersion();
    mask->graphics().beginFill(0);
    EXPECT_GT(top->drawVersion(), version);
}
