#include "runtime/host/HeldScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "FakeApp.h"
#include "runtime/display/Bitmap.h"
#include "runtime/host/headless/Robot.h"
#include "runtime/render/Render.h"

namespace {

rt::BitmapDataPtr picture(int w, int h, std::uint32_t tint) {
    auto b = std::make_shared<rt::BitmapData>(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->data()[y * (b->stride() / 4) + x] = 0xFF000000u | (tint ^ std::uint32_t(x * 5 + y * 3));
    b->markChanged();
    return b;
}

std::vector<std::uint32_t> pixelsOf(const rt::BitmapData& b) { return b.getPixels({0, 0, b.width(), b.height()}); }

std::vector<std::uint32_t> fullRedraw(const rt::Stage& stage) {
    rt::BitmapData fresh(stage.stageWidth(), stage.stageHeight(), false, 0xFF000000);
    rt::render::renderStage(stage, fresh);
    return pixelsOf(fresh);
}

// The held screen is drawn again only when the stage changed, and then holds what a
// redraw from scratch draws, however little it repainted.
TEST(HeldScreen, DrawsOnlyChangesAndMatchesAFullRedraw) {
    rt::Stage stage(120, 200);
    stage.setBackgroundColor(0x203040);
    auto back = rt::make<rt::Bitmap>(picture(120, 200, 0x604020));
    auto moving = rt::make<rt::Bitmap>(picture(30, 40, 0x10A0C0));
    stage.addChild(back);
    stage.addChild(moving);
    rt::HeldScreen screen(120, 200);
    EXPECT_TRUE(screen.draw(stage));
    EXPECT_FALSE(screen.draw(stage));
    EXPECT_EQ(screen.drawings(), 1u);
    // A redraw from scratch in between would make the next frame a whole one: they come after.
    // Whole-pixel moves after a frame drawn by the span routines repaint a band; a
    // picture between pixels goes through Cairo, and it and the frame after are whole.
    struct Place {
        double x, y;
        bool band;
    };
    const std::vector<Place> places{{10, 20, true}, {11, 20, true}, {40, 150, true}, {50.5, 130.25, false},
                                    {-10, 185, false}, {-10, 60, true}};
    std::vector<std::vector<std::uint32_t>> held;
    for (const auto& [x, y, band] : places) {
        const auto before = pixelsOf(screen.pixels());
        moving->setPosition(x, y);
        EXPECT_TRUE(screen.draw(stage));
        const auto now = pixelsOf(screen.pixels());
        held.push_back(now);
        // The rows said to have changed hold every changed pixel, and are not the whole screen.
        const rt::render::ChangedRows rows = screen.changedRows();
        EXPECT_FALSE(rows.empty());
        if (band) {
            EXPECT_LT(rows.end - rows.begin, 200) << x << "," << y;
        }
        for (int row = 0; row < 200; ++row) {
            if (row >= rows.begin && row < rows.end) continue;
            EXPECT_TRUE(std::equal(before.begin() + row * 120, before.begin() + (row + 1) * 120, now.begin() + row * 120))
                << "row " << row << " changed outside " << rows.begin << ".." << rows.end;
        }
    }
    EXPECT_FALSE(screen.draw(stage));
    EXPECT_TRUE(screen.changedRows().empty());
    for (std::size_t i = 0; i < places.size(); ++i) {
        moving->setPosition(places[i].x, places[i].y);
        EXPECT_EQ(held[i], fullRedraw(stage)) << "at " << places[i].x << "," << places[i].y;
    }
    moving->setPosition(10, 20);
    moving->setRotation(30);
    EXPECT_TRUE(screen.draw(stage));
    EXPECT_EQ(pixelsOf(screen.pixels()), fullRedraw(stage)) << "turned";
    moving->setVisible(false);
    EXPECT_TRUE(screen.draw(stage));
    EXPECT_EQ(pixelsOf(screen.pixels()), fullRedraw(stage)) << "hidden";
}

TEST(HeldScreen, RobotDrawsEveryChangedFrameAndTimesEachFrame) {
    for (const bool draw : {false, true}) {
        rt::HostOptions options;
        options.width = 60;
        options.height = 80;
        options.headless = true;
        options.drawFrames = draw;
        rt::AppRunner runner(&hosttest::makeFakeApp, options, rt::makeNullSoundSystem("."));
        runner.start();
        auto dot = rt::make<rt::Bitmap>(picture(4, 4, 0xFF0000));
        runner.stage().addChild(dot);
        std::ostringstream out;
        rt::Robot robot(runner, out);
        int timed = 0;
        robot.watchFrames([&](const rt::Robot::FrameTime& t) {
            EXPECT_GE(t.input, 0);
            EXPECT_GE(t.steps, 0);
            EXPECT_GE(t.drawing, 0);
            EXPECT_EQ(t.line, 1);
            ++timed;
            dot->setX(timed < 5 ? timed : 5);  // moves after each of the first five frames, then rests
        });
        robot.run(rt::parseRobotScript("frames 10\n"));
        EXPECT_EQ(timed, 10);
        ASSERT_EQ(robot.screen() != nullptr, draw);
        if (!draw) continue;
        // The first frame and the five that follow a move; the resting ones draw nothing.
        EXPECT_EQ(robot.screen()->drawings(), 6u);
        EXPECT_EQ(pixelsOf(robot.screen()->pixels()), fullRedraw(runner.stage()));
    }
}

}  // namespace
