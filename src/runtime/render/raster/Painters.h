#pragma once
// What fills the spans of a region, pixel by pixel: premultiplied 0xAARRGGBB in
// and out. Each painter has fill(row, y, x0, x1) for wholly covered pixels and
// blend(row, y, x, coverage 1..255 of 256) for edge pixels.
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Geometry.h"
#include "runtime/display/Graphics.h"

namespace rt::render::raster {

// c of 256 parts s, the rest d.
inline std::uint32_t lerp256(std::uint32_t d, std::uint32_t s, unsigned c) {
    const std::uint32_t rb = (((s & 0xFF00FF) * c + (d & 0xFF00FF) * (256 - c)) >> 8) & 0xFF00FF;
    const std::uint32_t ag = (((s >> 8) & 0xFF00FF) * c + ((d >> 8) & 0xFF00FF) * (256 - c)) & 0xFF00FF00;
    return rb | ag;
}

// One colour.
struct SolidPainter {
    std::uint32_t color;
    void fill(std::uint32_t* row, int, int x0, int x1) const;
    void blend(std::uint32_t* row, int, int x, unsigned c) const { row[x] = lerp256(row[x], color, c); }
};

// Premultiplied s over d.
std::uint32_t over(std::uint32_t d, std::uint32_t s);

// src[x] laid over row[x] on [x0, x1) through the 8-bit coverage mask[x], rounded as
// Cairo masks a picture: each channel times the coverage / 255, then over.
void overThroughMask(std::uint32_t* row, const std::uint32_t* src, const std::uint8_t* mask, int x0, int x1);

// One colour laid over what is there (a curtain fading over the screen).
struct VeilPainter {
    std::uint32_t color;  // premultiplied
    void fill(std::uint32_t* row, int, int x0, int x1) const;
    void blend(std::uint32_t* row, int, int x, unsigned c) const;
};
// A colour 0xRRGGBB at opacity alpha, premultiplied to 8 bits as Cairo fills with it.
std::uint32_t cairoSolidColor(std::uint32_t rgb, double alpha);

// A picture at whole pixels: its pixel (x - dx, y - dy) goes to (x, y). Within
// `opaque` (target pixels) it is copied; elsewhere laid over what is there.
struct CopyPainter {
    const std::uint32_t* pixels;
    int stridePixels, dx, dy;
    IntRect opaque;
    const std::uint32_t* at(int y, int x) const { return pixels + std::ptrdiff_t(y - dy) * stridePixels + (x - dx); }
    void fill(std::uint32_t* row, int y, int x0, int x1) const;
    void blend(std::uint32_t* row, int y, int x, unsigned c) const;
};

// An opaque picture turned or scaled: `toPicture` takes a pixel's centre to the
// picture's pixels. Nearest is the cheap look for a picture in motion; bilinear the
// one at rest. Samples beyond the picture repeat its edge.
struct SamplePainter {
    const std::uint32_t* pixels;
    int width, height, stridePixels;
    Matrix toPicture;
    bool bilinear;
    bool over = false;  // a picture with holes: its samples are laid over what is there
    // Its opacity as Cairo lays a picture at it (0..255; below 255 the samples are laid over).
    std::uint32_t alpha = 255;
    void fill(std::uint32_t* row, int y, int x0, int x1) const;
    void blend(std::uint32_t* row, int y, int x, unsigned c) const;

private:
    void samples(std::uint32_t* row, int y, int x0, int x1) const;
};

// A linear gradient over an opaque target, laid over it or darkening it: t runs
// 0..1 over the gradient as t = tx * x + ty * y + t0 at pixel centres.
struct GradientPainter {
    static constexpr int kSteps = 1024;
    std::array<std::uint32_t, kSteps> colors;  // premultiplied, t = i / (kSteps - 1)
    double tx, ty, t0;
    bool darken;
    void fill(std::uint32_t* row, int y, int x0, int x1) const;
    void blend(std::uint32_t* row, int y, int x, unsigned c) const;
};

// Whether painters take eight or sixteen pixels a step where the processor can (on by default
// where it can); returns the setting before. They paint the same pixels either way.
bool useWideSteps(bool on);

// The colours of Flash-style stops (ratios 0..255, straight alpha) scaled by alpha.
void gradientColors(const std::vector<GradientStop>& stops, double alpha, std::array<std::uint32_t, 1024>& out);

}  // namespace rt::render::raster
