#include "runtime/render/raster/Painters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define GW_AVX2_PATHS 1
#endif

namespace rt::render::raster {

namespace {

// 16.16 fixed point.
constexpr double kOne = 65536.0;
// Rounded half away from zero, as llround would, without a call per edge pixel.
std::int32_t fixed(double v) {
    const double f = std::clamp(v, -30000.0, 30000.0) * kOne;
    return std::int32_t(f < 0 ? f - 0.5 : f + 0.5);
}

std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// a * b / 255 for the two channels held in bits 0-7 and 16-23.
inline std::uint32_t mulPair255(std::uint32_t pair, std::uint32_t b) {
    const std::uint32_t t = pair * b + 0x00800080;
    return ((t + ((t >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
}

// max(0, m - s) for each channel of a pair (a guard bit above each tells the sign).
inline std::uint32_t excessPair(std::uint32_t m, std::uint32_t s) {
    const std::uint32_t diff = (m | 0x01000100) - s;
    const std::uint32_t keep = ((diff >> 8) & 0x00010001) * 0xFF;
    return diff & keep;
}

// Darken over an opaque pixel: per channel d - max(0, d * sa - s).
inline std::uint32_t darkenOver(std::uint32_t d, std::uint32_t s) {
    const std::uint32_t sa = s >> 24;
    const std::uint32_t rb = d & 0x00FF00FF, g = (d >> 8) & 0xFF;
    const std::uint32_t outRb = rb - excessPair(mulPair255(rb, sa), s & 0x00FF00FF);
    const std::uint32_t outG = g - excessPair(mulPair255(g, sa), (s >> 8) & 0xFF);
    return 0xFF000000u | outRb | (outG << 8);
}

std::uint32_t scaled256(std::uint32_t s, unsigned c) { return lerp256(0, s, c); }


#if defined(__SSE2__)
// darkenOver for two pixels spread to 16-bit channels (the same arithmetic).
inline __m128i darkenTwo(__m128i d, __m128i s) {
    const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, sa), _mm_set1_epi16(128));
    const __m128i m = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_sub_epi16(d, _mm_subs_epu16(m, s));
}

// The band's next n colours, the index stepping by dt from ft (which it leaves after them).
inline void lookUpColors(std::uint32_t* s, int n, std::int32_t& ft, std::int32_t dt, const std::uint32_t* colors,
                         int last) {
    // Stepped in a local: stores into s could alias the caller's ft, keeping it in memory.
    std::int32_t t = ft;
    // The index moves along a line: inside the table at both ends, inside throughout.
    const std::int64_t endT = t + std::int64_t(dt) * (n - 1);
    const bool inside = t >= 0 && endT >= 0 && ((t + (1 << 9)) >> 10) <= last && ((endT + (1 << 9)) >> 10) <= last;
    if (inside) {
        for (int i = 0; i < n; ++i, t += dt) s[i] = colors[(t + (1 << 9)) >> 10];
    } else {
        for (int i = 0; i < n; ++i, t += dt) s[i] = colors[std::clamp((t + (1 << 9)) >> 10, 0, last)];
    }
    ft = t;
}

// Four pixels of the band at a time; returns where it stopped. Colours are looked
// up a batch ahead, so the vector loads do not wait on the scalar stores.
int darkenFour(std::uint32_t* row, int x0, int x1, std::int32_t& ft, std::int32_t dt, const std::uint32_t* colors,
               int last) {
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int(0xFF000000u));
    constexpr int kBatch = 64;
    alignas(16) std::uint32_t s[kBatch];
    int x = x0;
    while (x + 4 <= x1) {
        const int n = std::min(kBatch, (x1 - x) & ~3);
        lookUpColors(s, n, ft, dt, colors, last);
        for (int i = 0; i < n; i += 4, x += 4) {
            const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i lo = darkenTwo(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(c, zero));
            const __m128i hi = darkenTwo(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(c, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
        }
    }
    return x;
}
#endif

#if defined(GW_AVX2_PATHS)
// The same sums eight pixels at a time where the processor has AVX2 (chosen when
// running: the build targets any x86-64). Each gives exactly what the loops above give.
bool& wideSteps() {
    static bool on = __builtin_cpu_supports("avx2");
    return on;
}
bool hasAvx2() { return wideSteps(); }

__attribute__((target("avx2"))) inline __m256i darkenFour256(__m256i d, __m256i s) {
    const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, sa), _mm256_set1_epi16(128));
    const __m256i m = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return _mm256_sub_epi16(d, _mm256_subs_epu16(m, s));
}

bool hasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has && wideSteps();
}

// GCC 12's AVX-512 headers set off this warning in their own idiom for a vector
// left undefined, once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f,avx512bw"))) inline __m512i darkenEight512(__m512i d, __m512i s) {
    const __m512i sa = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(d, sa), _mm512_set1_epi16(128));
    const __m512i m = _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
    return _mm512_sub_epi16(d, _mm512_subs_epu16(m, s));
}

// Where the processor has AVX-512: sixteen pixels a step, each eight's colours
// picked at once from the 32 table entries they lie within, while the index moves
// under 31 entries in eight pixels (a band 256 pixels across moves at most 28) and
// stays inside the table. Returns where it stopped, the index standing there.
__attribute__((target("avx512f,avx512bw"))) int darkenPermuted(std::uint32_t* row, int x0, int x1, std::int32_t& ft,
                                                              std::int32_t dt, const std::uint32_t* colors, int last) {
    if (std::int64_t(dt < 0 ? -dt : dt) * 7 > (30 << 10) || last < 31) return x0;
    const __m512i zero = _mm512_setzero_si512(), opaque = _mm512_set1_epi32(int(0xFF000000u));
    const __m512i half = _mm512_set1_epi32(1 << 9);
    const __m512i steps =
        _mm512_mullo_epi32(_mm512_set1_epi32(dt), _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    // The lowest entry eight pixels from index t reach, kept where 32 entries fit.
    auto firstOf = [&](std::int64_t t) {
        return std::min(int(((dt >= 0 ? t : t + std::int64_t(dt) * 7) + (1 << 9)) >> 10), last + 1 - 32);
    };
    int x = x0;
    std::int32_t t = ft;
    for (; x + 16 <= x1; x += 16, t += dt * 16) {
        const std::int64_t lo = dt >= 0 ? t : t + std::int64_t(dt) * 15, hi = dt >= 0 ? t + std::int64_t(dt) * 15 : t;
        if (lo < 0 || ((hi + (1 << 9)) >> 10) > last) break;
        const int b0 = firstOf(t), b1 = firstOf(t + std::int64_t(dt) * 8);
        const __m512i base = _mm512_mask_blend_epi32(0xFF00, _mm512_set1_epi32(b0), _mm512_set1_epi32(b1));
        const __m512i index =
            _mm512_sub_epi32(_mm512_srai_epi32(_mm512_add_epi32(_mm512_add_epi32(_mm512_set1_epi32(t), steps), half), 10), base);
        const __m512i c0 = _mm512_permutex2var_epi32(_mm512_loadu_si512(colors + b0), index, _mm512_loadu_si512(colors + b0 + 16));
        const __m512i c1 = _mm512_permutex2var_epi32(_mm512_loadu_si512(colors + b1), index, _mm512_loadu_si512(colors + b1 + 16));
        const __m512i c = _mm512_mask_blend_epi32(0xFF00, c0, c1);
        const __m512i d = _mm512_loadu_si512(row + x);
        const __m512i l = darkenEight512(_mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(c, zero));
        const __m512i h = darkenEight512(_mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(c, zero));
        _mm512_storeu_si512(row + x, _mm512_or_si512(_mm512_packus_epi16(l, h), opaque));
    }
    ft = t;
    return x;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The band's colours looked up a batch ahead (as darkenFour does), then darkening the row.
__attribute__((target("avx2"))) int darkenEight(std::uint32_t* row, int x0, int x1, std::int32_t& ft, std::int32_t dt,
                                                const std::uint32_t* colors, int last) {
    const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(int(0xFF000000u));
    constexpr int kBatch = 64;
    alignas(32) std::uint32_t s[kBatch];
    int x = x0;
    while (x + 8 <= x1) {
        const int n = std::min(kBatch, (x1 - x) & ~7);
        lookUpColors(s, n, ft, dt, colors, last);
        for (int i = 0; i < n; i += 8, x += 8) {
            const __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(s + i));
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
            const __m256i lo = darkenFour256(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(c, zero));
            const __m256i hi = darkenFour256(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(c, zero));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
        }
    }
    return x;
}

// Nearest samples of a run known to lie inside the picture.
__attribute__((target("avx2"))) int sampleEight(std::uint32_t* row, int x0, int x1, std::int32_t& fu, std::int32_t& fv,
                                                std::int32_t du, std::int32_t dv, const std::uint32_t* pixels,
                                                int stridePixels) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), stride = _mm256_set1_epi32(stridePixels);
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(fu), _mm256_mullo_epi32(_mm256_set1_epi32(du), lane));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(fv), _mm256_mullo_epi32(_mm256_set1_epi32(dv), lane));
    const __m256i stepU = _mm256_set1_epi32(du * 8), stepV = _mm256_set1_epi32(dv * 8);
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, 16), stride), _mm256_srai_epi32(u, 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), index, 4));
        u = _mm256_add_epi32(u, stepU);
        v = _mm256_add_epi32(v, stepV);
    }
    fu += du * (x - x0);
    fv += dv * (x - x0);
    return x;
}
#endif

#if defined(GW_AVX2_PATHS)
// src over row, eight pixels a step: eight clear ones passed over, eight opaque ones
// copied, others mixed channel by channel as over() does.
// d * a / 255 rounded as mul255, for sixteen channels spread to 16 bits.
__attribute__((target("avx2"))) inline __m256i mul255Sixteen(__m256i d, __m256i a) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, a), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) int overEight(std::uint32_t* row, const std::uint32_t* src, int x0, int x1) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        if (_mm256_testz_si256(s, s)) continue;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alpha), alpha)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        // 255 - alpha in each byte of its pixel.
        const __m256i ia = _mm256_mullo_epi32(_mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24)),
                                              _mm256_set1_epi32(0x01010101));
        const __m256i lo = mul255Sixteen(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(ia, zero));
        const __m256i hi = mul255Sixteen(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(ia, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi)));
    }
    return x;
}

// overThroughMask eight pixels a step: the same sums.
__attribute__((target("avx2"))) int overMaskedEight(std::uint32_t* row, const std::uint32_t* src, const std::uint8_t* mask,
                                                    int x0, int x1) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bytes = _mm256_set1_epi32(0x01010101);
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, mask + x, sizeof eight);
        if (eight == 0) continue;
        // Each pixel's coverage in every byte of it.
        const __m256i m = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(std::int64_t(eight))), bytes);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i t = _mm256_packus_epi16(mul255Sixteen(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(m, zero)),
                                              mul255Sixteen(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(m, zero)));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        const __m256i ia = _mm256_mullo_epi32(_mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(t, 24)), bytes);
        const __m256i lo = mul255Sixteen(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(ia, zero));
        const __m256i hi = mul255Sixteen(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(ia, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_adds_epu8(t, _mm256_packus_epi16(lo, hi)));
    }
    return x;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f,avx512bw"))) inline __m512i mul255ThirtyTwo(__m512i d, __m512i a) {
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(d, a), _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

// And sixteen a step.
__attribute__((target("avx512f,avx512bw"))) int overMaskedSixteen(std::uint32_t* row, const std::uint32_t* src,
                                                                  const std::uint8_t* mask, int x0, int x1) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i bytes = _mm512_set1_epi32(0x01010101);
    int x = x0;
    for (; x + 16 <= x1; x += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + x));
        if (_mm_testz_si128(sixteen, sixteen)) continue;
        const __m512i m = _mm512_mullo_epi32(_mm512_cvtepu8_epi32(sixteen), bytes);
        const __m512i s = _mm512_loadu_si512(src + x);
        const __m512i t = _mm512_packus_epi16(mul255ThirtyTwo(_mm512_unpacklo_epi8(s, zero), _mm512_unpacklo_epi8(m, zero)),
                                              mul255ThirtyTwo(_mm512_unpackhi_epi8(s, zero), _mm512_unpackhi_epi8(m, zero)));
        const __m512i d = _mm512_loadu_si512(row + x);
        const __m512i ia = _mm512_mullo_epi32(_mm512_sub_epi32(_mm512_set1_epi32(255), _mm512_srli_epi32(t, 24)), bytes);
        const __m512i lo = mul255ThirtyTwo(_mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(ia, zero));
        const __m512i hi = mul255ThirtyTwo(_mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(ia, zero));
        _mm512_storeu_si512(row + x, _mm512_adds_epu8(t, _mm512_packus_epi16(lo, hi)));
    }
    return x;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// src over row on [x0, x1). Pictures with holes (a frame, text) are mostly clear
// pixels: those are passed over, and opaque ones copied.
void overRun(std::uint32_t* row, const std::uint32_t* src, int x0, int x1) {
#if defined(GW_AVX2_PATHS)
    if (hasAvx2()) x0 = overEight(row, src, x0, x1);
#endif
    for (int x = x0; x < x1; ++x) {
        const std::uint32_t s = src[x];
        if (s == 0) continue;
        row[x] = (s >> 24) == 255 ? s : over(row[x], s);
    }
}

}  // namespace

bool useWideSteps(bool on) {
#if defined(GW_AVX2_PATHS)
    const bool was = wideSteps();
    wideSteps() = on && __builtin_cpu_supports("avx2");
    return was;
#else
    (void)on;
    return false;
#endif
}

std::uint32_t over(std::uint32_t d, std::uint32_t s) {
    const std::uint32_t ia = 255 - (s >> 24);
    if (ia == 0) return s;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min<std::uint32_t>(255, ((s >> shift) & 255) + mul255((d >> shift) & 255, ia)) << shift;
    return out;
}

void SolidPainter::fill(std::uint32_t* row, int, int x0, int x1) const { std::fill(row + x0, row + x1, color); }

void VeilPainter::fill(std::uint32_t* row, int, int x0, int x1) const {
    const std::uint32_t ia = 255 - (color >> 24);
    if (ia == 0) {
        std::fill(row + x0, row + x1, color);
        return;
    }
    const std::uint32_t rb = color & 0x00FF00FF, ag = (color >> 8) & 0x00FF00FF;
#if defined(__SSE2__)
    // Four pixels a step, rounded as the one-pixel loop rounds.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), scale = _mm_set1_epi16(short(ia));
    const __m128i add = _mm_set1_epi32(int(color));
    auto times = [&](__m128i d) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, scale), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; x0 + 4 <= x1; x0 += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x0));
        const __m128i out = _mm_packus_epi16(times(_mm_unpacklo_epi8(d, zero)), times(_mm_unpackhi_epi8(d, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x0), _mm_add_epi8(out, add));
    }
#endif
    // Premultiplied: a channel never passes its alpha, so the sums stay within a byte.
    for (int x = x0; x < x1; ++x) {
        const std::uint32_t d = row[x];
        row[x] = (rb + mulPair255(d & 0x00FF00FF, ia)) | ((ag + mulPair255((d >> 8) & 0x00FF00FF, ia)) << 8);
    }
}

void VeilPainter::blend(std::uint32_t* row, int, int x, unsigned c) const { row[x] = over(row[x], scaled256(color, c)); }

std::uint32_t cairoSolidColor(std::uint32_t rgb, double alpha) {
    // Cairo keeps a colour as 16-bit premultiplied channels; its fills take their top bytes.
    const double a = std::clamp(alpha, 0.0, 1.0);
    auto channel = [&](double v) { return std::uint32_t(std::uint16_t(v * 65535.0 + 0.5)) >> 8; };
    return channel(a) << 24 | channel(((rgb >> 16) & 255) / 255.0 * a) << 16 | channel(((rgb >> 8) & 255) / 255.0 * a) << 8 |
           channel((rgb & 255) / 255.0 * a);
}

void CopyPainter::fill(std::uint32_t* row, int y, int x0, int x1) const {
    int c0 = x1, c1 = x1;  // the part to copy
    if (y >= opaque.y && y < opaque.y + opaque.height) {
        c0 = std::clamp(opaque.x, x0, x1);
        c1 = std::clamp(opaque.x + opaque.width, c0, x1);
    }
    const std::uint32_t* src = at(y, x0) - x0;  // indexed by target x from x0 on
    overRun(row, src, x0, c0);
    if (c0 < c1) std::memcpy(row + c0, src + c0, std::size_t(c1 - c0) * 4);
    overRun(row, src, c1, x1);
}

void CopyPainter::blend(std::uint32_t* row, int y, int x, unsigned c) const {
    const std::uint32_t s = *at(y, x);
    // An opaque pixel's share over what is there is a plain mix (the page's inside).
    row[x] = (s >> 24) == 255 ? lerp256(row[x], s, c) : over(row[x], scaled256(s, c));
}

// Each channel times a / 255, rounded as Cairo rounds a picture laid at an opacity.
inline std::uint32_t faded(std::uint32_t s, std::uint32_t a) {
    return mulPair255(s & 0x00FF00FF, a) | mulPair255((s >> 8) & 0x00FF00FF, a) << 8;
}

void overThroughMask(std::uint32_t* row, const std::uint32_t* src, const std::uint8_t* mask, int x0, int x1) {
#if defined(GW_AVX2_PATHS)
    if (hasAvx512()) x0 = overMaskedSixteen(row, src, mask, x0, x1);
    if (hasAvx2()) x0 = overMaskedEight(row, src, mask, x0, x1);
#endif
    for (int x = x0; x < x1; ++x) {
        const std::uint32_t m = mask[x];
        if (m == 0) continue;
        row[x] = over(row[x], m == 255 ? src[x] : faded(src[x], m));
    }
}

void SamplePainter::fill(std::uint32_t* row, int y, int x0, int x1) const {
    if (!over && alpha == 255) return samples(row, y, x0, x1);
    thread_local std::vector<std::uint32_t> taken;
    if (taken.size() < std::size_t(x1)) taken.resize(std::size_t(x1));
    samples(taken.data(), y, x0, x1);
    if (alpha < 255)
        for (int x = x0; x < x1; ++x) taken[std::size_t(x)] = faded(taken[std::size_t(x)], alpha);
    overRun(row, taken.data(), x0, x1);
}

void SamplePainter::samples(std::uint32_t* row, int y, int x0, int x1) const {
    const double cx = x0 + 0.5, cy = y + 0.5;
    double u = toPicture.a * cx + toPicture.c * cy + toPicture.tx;
    double v = toPicture.b * cx + toPicture.d * cy + toPicture.ty;
    const int maxX = width - 1, maxY = height - 1;
    if (!bilinear) {
        std::int32_t fu = fixed(u), fv = fixed(v);
        const std::int32_t du = fixed(toPicture.a), dv = fixed(toPicture.b);
        auto inside = [](std::int64_t f, int max) { return f >= 0 && (f >> 16) <= max; };
        auto clamped = [&](int x, std::int64_t su, std::int64_t sv) {
            const int iu = int(std::clamp<std::int64_t>(su >> 16, 0, maxX)), iv = int(std::clamp<std::int64_t>(sv >> 16, 0, maxY));
            row[x] = pixels[std::ptrdiff_t(iv) * stridePixels + iu];
        };
        // A run along the picture's own edge starts or ends a little outside it:
        // those samples are clamped one by one.
        while (x0 < x1 && !(inside(fu, maxX) && inside(fv, maxY))) {
            clamped(x0++, fu, fv);
            fu += du;
            fv += dv;
        }
        for (;;) {
            const std::int64_t lastU = fu + std::int64_t(du) * (x1 - 1 - x0), lastV = fv + std::int64_t(dv) * (x1 - 1 - x0);
            if (x1 <= x0 || (inside(lastU, maxX) && inside(lastV, maxY))) break;
            clamped(--x1, lastU, lastV);
        }
        // Samples move along a line: both ends of the run inside the picture, so is
        // every one between, and nothing needs clamping.
#if defined(GW_AVX2_PATHS)
        if (hasAvx2()) x0 = sampleEight(row, x0, x1, fu, fv, du, dv, pixels, stridePixels);
#endif
        for (int x = x0; x < x1; ++x, fu += du, fv += dv)
            row[x] = pixels[std::ptrdiff_t(fv >> 16) * stridePixels + (fu >> 16)];
        return;
    }
    std::int32_t fu = fixed(u - 0.5), fv = fixed(v - 0.5);
    const std::int32_t du = fixed(toPicture.a), dv = fixed(toPicture.b);
    for (int x = x0; x < x1; ++x, fu += du, fv += dv) {
        const int u0 = fu >> 16, v0 = fv >> 16;
        const unsigned wu = (unsigned(fu) >> 8) & 255, wv = (unsigned(fv) >> 8) & 255;
        const int ua = std::clamp(u0, 0, maxX), ub = std::clamp(u0 + 1, 0, maxX);
        const std::uint32_t* ra = pixels + std::ptrdiff_t(std::clamp(v0, 0, maxY)) * stridePixels;
        const std::uint32_t* rb = pixels + std::ptrdiff_t(std::clamp(v0 + 1, 0, maxY)) * stridePixels;
        row[x] = lerp256(lerp256(ra[ua], ra[ub], wu), lerp256(rb[ua], rb[ub], wu), wv);
    }
}

void SamplePainter::blend(std::uint32_t* row, int y, int x, unsigned c) const {
    const std::uint32_t keep = row[x];
    if (bilinear) {
        samples(row, y, x, x + 1);
    } else {
        // The one sample fill would take here, without its run's set-up.
        const double cx = x + 0.5, cy = y + 0.5;
        const std::int32_t fu = fixed(toPicture.a * cx + toPicture.c * cy + toPicture.tx);
        const std::int32_t fv = fixed(toPicture.b * cx + toPicture.d * cy + toPicture.ty);
        const int iu = std::clamp(fu >> 16, 0, width - 1), iv = std::clamp(fv >> 16, 0, height - 1);
        row[x] = pixels[std::ptrdiff_t(iv) * stridePixels + iu];
    }
    if (alpha < 255) row[x] = faded(row[x], alpha);
    row[x] = over || alpha < 255 ? raster::over(keep, scaled256(row[x], c)) : lerp256(keep, row[x], c);
}

void GradientPainter::fill(std::uint32_t* row, int y, int x0, int x1) const {
    constexpr double kLast = kSteps - 1;
    // Stepped from the row's start wherever the run begins, so that a pixel gets the
    // same colour however the row is cut into runs (a cover above come or gone).
    const std::int32_t dt = fixed(tx * kLast / 64);
    std::int32_t ft = fixed((tx * 0.5 + ty * (y + 0.5) + t0) * kLast / 64) + x0 * dt;
    // Indices carry 6 extra fraction bits so a band thousands of pixels long stays exact.
    auto index = [&] { return std::clamp((ft + (1 << 9)) >> 10, 0, kSteps - 1); };
    if (darken) {
#if defined(GW_AVX2_PATHS)
        if (hasAvx512()) x0 = darkenPermuted(row, x0, x1, ft, dt, colors.data(), kSteps - 1);
        if (hasAvx2()) x0 = darkenEight(row, x0, x1, ft, dt, colors.data(), kSteps - 1);
#endif
#if defined(__SSE2__)
        x0 = darkenFour(row, x0, x1, ft, dt, colors.data(), kSteps - 1);
#endif
        for (int x = x0; x < x1; ++x, ft += dt) row[x] = darkenOver(row[x], colors[std::size_t(index())]);
    } else {
        for (int x = x0; x < x1; ++x, ft += dt) row[x] = over(row[x], colors[std::size_t(index())]);
    }
}

void GradientPainter::blend(std::uint32_t* row, int y, int x, unsigned c) const {
    const double t = std::clamp(tx * (x + 0.5) + ty * (y + 0.5) + t0, 0.0, 1.0);
    // t is within [0, 1]: rounded as lround would, without the call per edge pixel.
    const std::uint32_t s = scaled256(colors[std::size_t(t * (kSteps - 1) + 0.5)], c);
    row[x] = darken ? darkenOver(row[x], s) : over(row[x], s);
}

void gradientColors(const std::vector<GradientStop>& stops, double alpha, std::array<std::uint32_t, 1024>& out) {
    const int n = int(out.size());
    for (int i = 0; i < n; ++i) {
        const double r = 255.0 * i / (n - 1);
        size_t k = 0;
        while (k + 1 < stops.size() && stops[k + 1].ratio <= r) ++k;
        const GradientStop& a = stops[k];
        const GradientStop& b = k + 1 < stops.size() ? stops[k + 1] : a;
        const double span = b.ratio - a.ratio;
        const double f = r <= a.ratio || span <= 0 ? 0 : std::min(1.0, (r - a.ratio) / span);
        auto channel = [&](int shift) {
            return ((a.color >> shift) & 255) * (1 - f) + ((b.color >> shift) & 255) * f;
        };
        const double al = std::clamp((a.alpha * (1 - f) + b.alpha * f) * alpha, 0.0, 1.0);
        auto pm = [&](double v) { return std::uint32_t(std::lround(v * al)); };
        out[size_t(i)] = std::uint32_t(std::lround(al * 255)) << 24 | pm(channel(16)) << 16 | pm(channel(8)) << 8 |
                         pm(channel(0));
    }
}

}  // namespace rt::render::raster
