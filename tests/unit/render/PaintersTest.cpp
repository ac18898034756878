// The painters' wide-step paths (eight or sixteen pixels) paint exactly what their one-pixel loops paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <cairo.h>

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

// A picture with clear, opaque and translucent pixels laid through a mask of every
// coverage is what Cairo's masking gives, pixel for pixel, in wide steps or not.
TEST(Painters, APictureLaidThroughAMaskIsWhatCairoMasks) {
    constexpr int H = 23;
    std::vector<std::uint32_t> src(std::size_t(W) * H), under(std::size_t(W) * H);
    std::vector<std::uint8_t> mask(std::size_t(W) * H);
    std::uint32_t seed = 11;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    auto pixel = [&](bool opaque) {
        const std::uint32_t r = next(), a = opaque ? 255 : (r >> 8) & 255;
        const std::uint32_t c = std::min(a, (r >> 16) & 255);  // premultiplied: no channel above alpha
        return (a << 24) | (c << 16) | (std::min(a, (r >> 3) & 255) << 8) | std::min(a, (r >> 21) & 255);
    };
    for (std::size_t i = 0; i < src.size(); ++i) {
        const std::uint32_t kind = (next() >> 28) % 4;
        src[i] = kind == 0 ? 0u : pixel(kind == 1 || (i / 11) % 3 == 0);
        under[i] = pixel((i / 17) % 2 == 0);
        const std::uint32_t m = (next() >> 20) % 5;
        mask[i] = (i / 10) % 4 == 0 ? 0 : (i / 10) % 4 == 1 ? 255 : std::uint8_t(m == 0 ? 0 : m == 1 ? 255 : next() >> 24);
    }
    std::vector<std::uint32_t> cairo = under;
    {
        const int stride = W * 4;
        cairo_surface_t* d = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(cairo.data()),
                                                                 CAIRO_FORMAT_ARGB32, W, H, stride);
        cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(src.data()),
                                                                 CAIRO_FORMAT_ARGB32, W, H, stride);
        const int maskStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, W);
        std::vector<std::uint8_t> rows(std::size_t(maskStride) * H);
        for (int y = 0; y < H; ++y) std::copy_n(mask.data() + y * W, W, rows.data() + y * maskStride);
        cairo_surface_t* m = cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_A8, W, H, maskStride);
        cairo_t* cr = cairo_create(d);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_mask_surface(cr, m, 0, 0);
        cairo_destroy(cr);
        cairo_surface_flush(d);
        for (cairo_surface_t* surface : {d, s, m}) cairo_surface_destroy(surface);
    }
    for (const bool wide : {true, false}) {
        const bool was = useWideSteps(wide);
        std::vector<std::uint32_t> ours = under;
        for (int y = 0; y < H; ++y) {
            const std::size_t at = std::size_t(y) * W;
            // Runs of every start and end, the loops' tails among them.
            const int x0 = y % 9, x1 = W - (y * 7) % 19;
            overThroughMask(ours.data() + at, src.data() + at, mask.data() + at, x0, x1);
            for (int x = 0; x < W; ++x)
                if (x < x0 || x >= x1) ours[at + std::size_t(x)] = cairo[at + std::size_t(x)];
        }
        useWideSteps(was);
        EXPECT_EQ(ours, cairo) << (wide ? "wide steps" : "one pixel a step");
    }
}
