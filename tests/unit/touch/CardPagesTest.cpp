// The two cards in a running book: their words, 73's fade, and where each goes back to.
#include <gtest/gtest.h>

#include "orv/Content.h"
#include "pages/objects/ObjectPages.h"
#include "runtime/text/TextField.h"
#include "unit/choice/ForkWorld.h"

namespace {

std::string fieldText(const pages::CardPage& page, const char* name) {
    auto field = page.tarjeta ? page.tarjeta->findAs<rt::TextField>(name) : nullptr;
    return field ? field->text() : "(none)";
}

TEST(CardPages, TheCardsCarryTheirParagraphsAndGoBackWhenThePageIsLeft) {
    gwtest::ForkWorld w;
    auto& p53 = dynamic_cast<pages::CardPage&>(w.loadInFirstSlot(53));
    w.seconds(0.5);
    ASSERT_NE(p53.tarjeta, nullptr);
    EXPECT_EQ(fieldText(p53, "label"), w.shell().bookContent->getParagraph("53", "1"));
    EXPECT_FALSE(fieldText(p53, "label").empty());
    EXPECT_EQ(p53.tarjeta->alpha(), 1);

    auto& p73 = dynamic_cast<pages::CardPage&>(w.loadInFirstSlot(73));
    w.seconds(0.1);
    ASSERT_NE(p73.tarjeta, nullptr);
    const char* fields[] = {"t1", "t2", "t3", "t4", "t5", "t6", "t7"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(fieldText(p73, fields[i]), w.shell().bookContent->getParagraph("73", std::to_string(i + 1)));
    }
    EXPECT_EQ(p73.tarjeta->alpha(), 1);  // faded in by the time the page has settled

    // Dragged away, then the page stops: back over a second, and on 73 faded out and
    // no longer taking the finger.
    const rt::Point on = p73.tarjeta->localToGlobal({300, 300});
    w.stage().touchDown(on.x, on.y);
    w.stage().touchMove(on.x, on.y + 150);
    w.stage().touchUp(on.x, on.y + 150);
    EXPECT_GT(p73.tarjeta->y(), p73.tarjetaY + 100);
    p73.playPage(false);
    w.seconds(0.5);
    EXPECT_GT(p73.tarjeta->y(), p73.tarjetaY);
    w.seconds(0.6);
    EXPECT_DOUBLE_EQ(p73.tarjeta->y(), p73.tarjetaY);
    EXPECT_EQ(p73.tarjeta->alpha(), 0);
    w.stage().touchDown(on.x, on.y);
    w.stage().touchMove(on.x, on.y + 150);
    w.stage().touchUp(on.x, on.y + 150);
    EXPECT_DOUBLE_EQ(p73.tarjeta->y(), p73.tarjetaY);

    // Started again: a fresh card, fading in over a second.
    p73.playPage(true);
    w.seconds(0.15);
    ASSERT_NE(p73.tarjeta, nullptr);
    EXPECT_GT(p73.tarjeta->alpha(), 0);
    EXPECT_LT(p73.tarjeta->alpha(), 0.5);
    w.seconds(1);
    EXPECT_EQ(p73.tarjeta->alpha(), 1);
}

}  // namespace
