// The painters' wide-step paths (eight or sixteen pixels) paint exactly what their one-pixel loops paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/render/raster/Painters.h"
#include "tests/unit/render/Pattern.h"

using namespace rt;
using namespace rt::render::raster;

namespace {

constexpr int W = 301;  // not a multiple of eight: the loops' tails run too

template <class Painter>
std::vector<std::uint32_t> paintRows(const Painter& p, bool wide) {
    const bool was = useWideSteps(wide);
    std::vector<std::uint32_t> rows;
    const auto under = pattern(W, 40, 0x705030);
    for (int y = 0; y < 40; ++y) {
        std::vector<std::uint32_t> row(under->data() + y * W, under->data() + (y + 1) * W);
        // Runs of every length and start, the whole row among them.
        p.fill(row.data(), y, y % 7, W - (y * 5) % 23);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    useWideSteps(was);
    return rows;
}

}  // namespace

TEST(Painters, DarkenBandIsTheSameEightPixelsAStep) {
    GradientPainter band;
    gradientColors({{0xBBAAAA, 0, 0}, {0x353535, 1, 130}, {0x998888, 0, 255}}, 1, band.colors);
    band.darken = true;
    // Across the band at a slant, and beyond both its ends (the table's clamped).
    band.tx = 0.0041;
    band.ty = -0.013;
    band.t0 = 0.2;
    EXPECT_EQ(paintRows(band, true), paintRows(band, false));
}

TEST(Painters, DarkenBandIsTheSameInWideStepsAtEverySlant) {
    GradientPainter band;
    gradientColors({{0xBBAAAA, 0, 0}, {0x353535, 1, 130}, {0x998888, 0, 255}}, 1, band.colors);
    band.darken = true;
    // Shallow and steep, either way, and rows that run off either end of the table:
    // the colours of eight pixels may lie within a few entries or far apart.
    const struct {
        double tx, ty, t0;
    } cases[] = {{0.0005, 0.001, 0.4}, {-0.0037, 0.002, 0.9}, {0.0039, -0.01, 0.5}, {0.02, -0.0001, -0.3},
                 {-0.03, 0.0003, 1.2}, {0.0042, 0.0, 0.98}, {-0.0042, 0.0, 0.02}, {0.0052, 0.0001, 0.2}};
    for (const auto& c : cases) {
        band.tx = c.tx;
        band.ty = c.ty;
        band.t0 = c.t0;
        EXPECT_EQ(paintRows(band, true), paintRows(band, false)) << c.tx << " " << c.ty << " " << c.t0;
    }
}

TEST(Painters, NearestSamplesOfATurnedPictureAreTheSameEightPixelsAStep) {
    const auto picture = pattern(90, 70, 0xA09070);
    // Turned and scaled, running off the picture's edges (clamped there).
    const Matrix toPicture = Matrix::rotationRadians(0.35).after(Matrix::scaling(0.31, 0.29)).after(Matrix::translation(-8, 3));
    const SamplePainter p{picture->data(), picture->width(), picture->height(), picture->stride() / 4, toPicture, false};
    EXPECT_EQ(paintRows(p, true), paintRows(p, false));
}

TEST(Painters, PicturesWithHolesAreLaidOverTheSameEightPixelsAStep) {
    // Clear, opaque and translucent pixels in runs of every length, over a picture.
    std::vector<std::uint32_t> pixels(std::size_t(W) * 40);
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t kind = (seed >> 28) % 4, a = (seed >> 8) & 255;
        const std::uint32_t c = std::min(a, (seed >> 16) & 255);  // premultiplied: no channel above alpha
        pixels[i] = kind == 0 || (i / 9) % 3 == 0 ? 0u : kind == 1 || (i / 13) % 4 == 1 ? 0xFF000000u | (seed & 0xFFFFFF) : (a << 24) | (c << 16) | ((c / 2) << 8) | (c / 3);
    }
    const CopyPainter p{pixels.data(), W, 0, 0, {}};
    EXPECT_EQ(paintRows(p, true), paintRows(p, false));
}
