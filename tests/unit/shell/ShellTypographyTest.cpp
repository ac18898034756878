// Every page's words, in both languages and with the longest name a reader can give,
// lie inside the screen and their boxes and clear of the page frame's rules and corner
// ornaments, on the screens of phones and tablets; and the frame picture keeps clear
// what it claims.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellWorld.h"
#include "orv/Content.h"
#include "orv/PageCommonAssets.h"
#include "orv/TextOnScreen.h"
#include "runtime/render/Image.h"

namespace {

struct Screen {
    int width, height;
};

std::string sizeName(const testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

bool inside(const rt::Rect& r, const rt::Rect& area) {
    constexpr double kHair = 0.01;
    return r.x >= area.x - kHair && r.y >= area.y - kHair && r.right() <= area.right() + kHair &&
           r.bottom() <= area.bottom() + kHair;
}

std::string describe(const rt::Rect& r) {
    std::string out = "[";
    for (double v : {r.x, r.y, r.width, r.height}) out.append(out.size() > 1 ? ", " : "").append(std::to_string(v));
    return out + "]";
}

class ShellTypography : public testing::TestWithParam<Screen> {};

TEST_P(ShellTypography, EveryPagesWordsStayInsideTheScreenAndOffTheFrame) {
    const Screen screen = GetParam();
    gwtest::ShellWorld world(screen.width, screen.height);
    const std::string longestName(orv::Content::MAX_NAME_LENGTH, 'W');
    world.beforeStart([&](orv::Status& s) { s.setValue("userName", rt::StoreValue(longestName)); });
    world.start();
    world.settle();
    ORVENG& shell = world.shell();
    const rt::Rect onScreen{0, 0, double(screen.width), double(screen.height)};

    int framedPagesWithText = 0;
    for (const char* language : {"en", "es"}) {
        shell.bookContent->loadLanguage(language);
        shell.unloadAllPages(true);
        for (int n = 0; n < 121; ++n) {
            SCOPED_TRACE(std::string(language) + " page " + std::to_string(n));
            shell.loadLoadedPage(0, n);
            orv::Page* page = shell.getLoadedPageReference(n);
            ASSERT_NE(page, nullptr);
            page->setVisible(true);
            page->playPage(true, true);
            world.frames(3);  // the page's animations arrive with the texts they hold

            std::vector<orv::TextOnScreen> texts = orv::textsOnScreen(page->container.get());
            for (auto& t : orv::textsOnScreen(page->containerOverPage.get())) texts.push_back(std::move(t));
            auto clear = orv::frameClearAreaOnScreen(page->container.get());
            if (!clear) clear = orv::frameClearAreaOnScreen(page->containerOverPage.get());
            if (clear && !texts.empty()) ++framedPagesWithText;
            for (const auto& t : texts) {
                const std::string words = t.text.substr(0, 30);
                EXPECT_FALSE(t.lines.isEmpty()) << words;
                EXPECT_TRUE(inside(t.lines, onScreen)) << words << " lies at " << describe(t.lines);
                // The box clips what it draws: no line is cut off at its foot or side.
                EXPECT_TRUE(inside(t.lines, t.whole)) << words << " lies at " << describe(t.lines) << ", its box at "
                                                      << describe(t.whole);
                if (clear) {
                    EXPECT_TRUE(inside(t.lines, *clear))
                        << words << " lies at " << describe(t.lines) << ", the frame leaves " << describe(*clear);
                }
            }
            page->playPage(false, true);
            shell.unloadLoadedPage(0, true);
            world.settle();
        }
    }
    // Nearly every page shows words under the frame; a check that found none would prove nothing.
    EXPECT_GT(framedPagesWithText, 2 * 90);
}

// The screens of the robot's scenarios: phones from 16:9 to 21:9 and 3:4 tablets.
INSTANTIATE_TEST_SUITE_P(Screens, ShellTypography,
                         testing::Values(Screen{540, 960}, Screen{1080, 1920}, Screen{1080, 2400}, Screen{1170, 2532},
                                         Screen{1440, 3200}, Screen{1200, 1600}, Screen{1536, 2048}),
                         sizeName);

TEST(FramePicture, KeepsItsClearAreaEmptyAndDrawsItsRulesAroundIt) {
    std::ifstream in(GW_SOURCE_DIR "/book/assets/common/frame512.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const rt::BitmapDataPtr frame = rt::render::decodeImage(bytes);
    ASSERT_TRUE(frame);
    const int W = frame->width(), H = frame->height();
    const orv::FrameClearArea& c = orv::kFrameClearArea;
    // Pixels whose every point lies inside the area; drawn at any size, these are what it covers.
    const int x0 = int(std::ceil(c.left * W)), x1 = int(std::floor(c.right * W));
    const int y0 = int(std::ceil(c.top * H)), y1 = int(std::floor(c.bottom * H));
    int inked = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (frame->getPixel32(x, y) >> 24) ++inked;
    EXPECT_EQ(inked, 0);

    // The rules run close around it on every side: ink within a twentieth of the picture.
    const auto inkAlong = [&](int fromX, int toX, int fromY, int toY) {
        for (int y = fromY; y < toY; ++y)
            for (int x = fromX; x < toX; ++x)
                if (frame->getPixel32(x, y) >> 24) return true;
        return false;
    };
    const int dx = W / 20, dy = H / 20, midX = W / 2, midY = H / 2;
    EXPECT_TRUE(inkAlong(x0 - dx, x0, midY, midY + 1));
    EXPECT_TRUE(inkAlong(x1, x1 + dx, midY, midY + 1));
    EXPECT_TRUE(inkAlong(midX, midX + 1, y0 - dy, y0));
    EXPECT_TRUE(inkAlong(midX, midX + 1, y1, y1 + dy));
}

}  // namespace
