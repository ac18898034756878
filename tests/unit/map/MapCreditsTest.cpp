// The credits over the map: loaded with the watcher locked, sized and turned to the side,
// filled in the reader's language, scrolled within their limits, closed by their button.
#include <gtest/gtest.h>

#include "ShellWorld.h"
#include "orv/Content.h"
#include "pages/PageMapBook.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/device/Accelerometer.h"
#include "runtime/text/TextField.h"

namespace {

pages::PageMapBook& mapOnItsSide(gwtest::ShellWorld& world) {
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106, 3, 4});
    world.start();
    world.settle();
    rt::setAccelerationReading(*rt::poseReading("rotatedLeft"));
    world.frames(60);
    world.settle();
    return *world.shell().mapBook;
}

class MapCredits : public ::testing::TestWithParam<const char*> {};

TEST_P(MapCredits, ShowScrollAndClose) {
    gwtest::ShellWorld world;
    auto& map = mapOnItsSide(world);
    ORVENG& shell = world.shell();
    const std::string language = GetParam();
    if (language == "es") shell.eventsMap("SPANISH");
    world.settle();

    map.showCredits();
    EXPECT_TRUE(shell.device->locked());
    world.frames(1);
    ASSERT_TRUE(map.animeCredits);
    auto credits = map.animeCredits;
    EXPECT_EQ(credits->parent(), nullptr);  // joins the screen when its fade starts
    EXPECT_DOUBLE_EQ(credits->scaleX(), 1920 / 2200.0);
    EXPECT_DOUBLE_EQ(credits->scaleY(), 1080 / 1239.0);
    EXPECT_DOUBLE_EQ(credits->rotation(), 90);
    EXPECT_DOUBLE_EQ(credits->x(), 1080);
    auto block = credits->clip("creditos");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->find("app_es")->visible(), language == "es");
    EXPECT_EQ(block->find("app_en")->visible(), language != "es");
    const orv::Content& text = *shell.bookContent;
    EXPECT_EQ(block->findAs<rt::TextField>("t2")->htmlText(), text.getSentence("4002"));
    EXPECT_EQ(block->findAs<rt::TextField>("c5")->htmlText(), text.getSentence("4009"));
    EXPECT_EQ(credits->findAs<rt::TextField>("volverbtn.Volver")->text(), text.getSentence("4011"));
    EXPECT_EQ(text.getSentence("4011"), language == "es" ? "Volver" : "Back");

    world.frames(15);
    EXPECT_EQ(credits->parent(), &world.stage());
    EXPECT_TRUE(shell.device->locked());
    world.frames(31);
    EXPECT_DOUBLE_EQ(credits->alpha(), 1);
    EXPECT_FALSE(shell.device->locked());

    // Scrolling: on this side the block's y runs against the screen's x. A finger moving
    // right pulls it up; past its top (60) a move is ignored.
    world.stage().touchDown(300, 1000);
    world.stage().touchMove(700, 1000);
    world.frames(31);
    EXPECT_DOUBLE_EQ(block->y(), -400);
    world.stage().touchMove(100, 1000);  // y 200: beyond the top, ignored
    world.frames(31);
    EXPECT_DOUBLE_EQ(block->y(), -400);
    world.stage().touchUp(300, 1000);  // the release moves it too: to 0
    world.frames(31);
    EXPECT_DOUBLE_EQ(block->y(), 0);

    // The back button: a fade over a second, then gone.
    auto back = credits->clip("volverbtn");
    const rt::Point centre = back->localToGlobal({150, 50});
    world.stage().touchDown(centre.x, centre.y);
    world.stage().touchUp(centre.x, centre.y);
    world.frames(31);
    EXPECT_FALSE(map.animeCredits);
    EXPECT_EQ(credits->parent(), nullptr);
    EXPECT_EQ(shell.mode, "map");
}

INSTANTIATE_TEST_SUITE_P(Languages, MapCredits, ::testing::Values("en", "es"));

}  // namespace
