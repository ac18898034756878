// A picture's box of wholly opaque pixels, found by reading its inside or from each
// row's opaque run through the middle found beforehand: the same box either way. A
// scaled copy's box, found from its rows as they are drawn, covers none of its holes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/raster/Opacity.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;
using namespace rt::render::raster;

namespace {

constexpr int W = 300, H = 400;

struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(std::size_t(W) * H, 0);
    // Opaque over [x0, x1) x [y0, y1).
    void opaque(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) at(x, y) = 0xFF402010u;
    }
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * W + std::size_t(x)]; }
    std::vector<OpaqueRun> middleRuns() const {
        std::vector<OpaqueRun> runs;
        for (int y = 0; y < H; ++y) runs.push_back(opaqueRunThrough(pixels.data() + std::size_t(y) * W, W, W / 2));
        return runs;
    }
};

bool whollyOpaque(Picture& p, const IntRect& box) {
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if ((p.at(x, y) >> 24) != 255) return false;
    return true;
}

bool same(const IntRect& a, const IntRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

TEST(OpaqueBox, FromTheRunsThroughTheMiddleIsTheBoxFoundByReadingTheInside) {
    struct Case {
        const char* name;
        void (*make)(Picture&);
        IntRect want;  // or none: any wholly opaque box will do
        bool known;
    } cases[] = {
        {"opaque but for a clear border", [](Picture& p) { p.opaque(5, 5, W - 5, H - 5); }, {5, 5, W - 10, H - 10}, true},
        {"a clear pixel inside, left of the middle",
         [](Picture& p) {
             p.opaque(5, 5, W - 5, H - 5);
             p.at(9, 300) = 0;
         },
         {}, true},
        {"a translucent pixel inside, right of the middle",
         [](Picture& p) {
             p.opaque(5, 5, W - 5, H - 5);
             p.at(W - 8, H - 7) = 0x80201008u;
         },
         {}, true},
        {"a hole in the middle row's run beyond the box",  // trimmed to the cross, its inside whole
         [](Picture& p) {
             p.opaque(100, 0, 200, H);
             p.opaque(0, 190, W, 210);
             p.at(20, 195) = 0;
         },
         {}, false},
        {"an L: the box trimmed away from the middle",
         [](Picture& p) {
             p.opaque(0, 0, W / 2 + 1, H);
             p.opaque(0, 0, W, 10);
         },
         {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p;
        c.make(p);
        const IntRect read = opaqueBox(p.pixels.data(), W, H, W);
        const auto runs = p.middleRuns();
        EXPECT_TRUE(same(opaqueBox(p.pixels.data(), W, H, W, runs), read));
        EXPECT_TRUE(whollyOpaque(p, read));
        if (c.known) {
            EXPECT_TRUE(same(read, c.want));
        }
    }
}

TEST(OpaqueBox, AScaledCopysHolesOffItsMiddleShowWhatIsUnderThem) {
    Stage stage(200, 300);
    stage.addChild(make<Bitmap>(pattern(200, 300, 0x806040)));
    auto picture = std::make_shared<BitmapData>(120, 180, true, 0);
    picture->copyPixels(*pattern(120, 180, 0x2040A0), {0, 0, 120, 180}, 0, 0);
    // Off the middle row and column, in bands below and above the middle one.
    for (const auto& [x, y] : {std::pair{20, 20}, std::pair{100, 150}})
        picture->fillRect({x, y, 6, 6}, 0x00000000);
    auto shown = make<Bitmap>(picture, true);
    shown->setScaleX(1.5);
    shown->setScaleY(1.5);
    shown->setPosition(3.3, 4.6);
    stage.addChild(shown);
    BitmapData screen(200, 300, false), cairo(200, 300, true);
    render::renderStage(stage, screen);
    render::renderStage(stage, cairo);
    EXPECT_LE(worstChannelDifference(screen, cairo), 2);
}

namespace {

// Noisy colours (every filtered sample shows) with the alpha bytes `alpha` gives.
BitmapDataPtr noisy(int w, int h, bool transparent, std::uint32_t (*alpha)(int x, int y)) {
    auto b = std::make_shared<BitmapData>(w, h, transparent);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t rgb = (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u) >> 8 & 0xFFFFFF;
            b->data()[std::size_t(y) * std::size_t(w) + std::size_t(x)] = alpha(x, y) << 24 | rgb;
        }
    b->markChanged();
    return b;
}

std::uint32_t fullAlpha(int, int) { return 0xFF; }
std::uint32_t noAlpha(int, int) { return 0; }
std::uint32_t someAlpha(int x, int y) { return (x + y) % 7 ? 0xFF : 0x10; }

}  // namespace

// An opaque picture's alpha bytes are undefined: drawn scaled or turned, it shows as its
// colours at full alpha whatever they hold, on the screen and through Cairo, also after
// its pixels change.
TEST(AlphaBytes, AnOpaquePictureDrawnFilteredShowsAsItsColoursAtFullAlpha) {
    struct Placement {
        double scale, x, y, turn;
    } placements[] = {{1.5, 0, 0, 0}, {1.7433, 3.3, 4.6, 0}, {0.6, 1.25, 0.5, 0}, {1.9, 40, 2, 4}};
    std::uint32_t (*const alphas[])(int, int) = {fullAlpha, noAlpha, someAlpha};
    constexpr int SW = 200, SH = 240;
    auto drawn = [&](const BitmapDataPtr& picture, const Placement& p, bool screen) {
        forgetEarlierFrames();
        Stage stage(SW, SH);
        stage.setBackgroundColor(0x3050A0);
        auto shown = make<Bitmap>(picture, true);
        shown->setScaleX(p.scale);
        shown->setScaleY(p.scale);
        shown->setRotation(p.turn);
        shown->setPosition(p.x, p.y);
        stage.addChild(shown);
        auto out = std::make_shared<BitmapData>(SW, SH, !screen);
        render::renderStage(stage, *out);
        return out;
    };
    for (const Placement& p : placements)
        for (auto alpha : alphas) {
            SCOPED_TRACE(testing::Message() << "scale " << p.scale << ", turn " << p.turn << ", alpha "
                                            << (alpha == fullAlpha ? "full" : alpha == noAlpha ? "none" : "some"));
            const auto picture = noisy(110, 130, false, alpha);
            const auto twin = noisy(110, 130, true, fullAlpha);  // what it stands for
            for (const bool screen : {true, false}) {
                EXPECT_EQ(differingPixels(*drawn(picture, p, screen), *drawn(twin, p, screen)), 0)
                    << (screen ? "screen" : "Cairo");
            }
            // Its alpha bytes change with its pixels: what was found of the old ones is not kept.
            const auto changing = noisy(110, 130, false, fullAlpha);
            drawn(changing, p, false);
            for (int i = 0; i < 110 * 130; ++i)
                changing->data()[i] = alpha(i % 110, i / 110) << 24 | (changing->data()[i] & 0xFFFFFF);
            changing->markChanged();
            EXPECT_EQ(differingPixels(*drawn(changing, p, false), *drawn(twin, p, false)), 0) << "changed";
        }
}
