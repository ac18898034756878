// The book's looping sounds loop without a click or a gap: decoded as the reader decodes
// them, the last sample of each runs on into the first as smoothly as the sound runs on
// anywhere else, and the sound does not open on a stretch of silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/sound/decoder/AudioDecoder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

std::vector<float> decodeMono(const fs::path& file) {
    std::string error;
    auto decoder = rt::audio::AudioDecoder::open(file.string(), kRate, 1, error);
    EXPECT_TRUE(decoder) << file << ": " << error;
    std::vector<float> all;
    if (!decoder) return all;
    std::vector<float> buf(4096);
    for (int got; (got = decoder->read(buf.data(), 4096)) > 0;) all.insert(all.end(), buf.begin(), buf.begin() + got);
    return all;
}

TEST(BookLoops, EachLoopRunsOnIntoItsOwnStart) {
    const fs::path dir = fs::path(GW_SOURCE_DIR) / "book/assets/sounds";
    const std::vector<std::string> loops = {
        "ambient2", "ambient3", "miedo", "rain_low2", "intriga", "ritmico", "gritos", "GhostVoices",
        "sicofonia_mezcla", "sicofonia_mezcla_invertir", "sicofonia_mezcla_en", "sicofonia_mezcla_es",
        "sicofonia_mezcla_invertir_en", "sicofonia_mezcla_invertir_es", "rascar", "effects/hole",
        "mosca_1", "mosca_2", "mosca_3", "Anime_Page003_Sound",
    };
    for (const auto& name : loops) {
        const auto x = decodeMono(dir / (name + ".mp3"));
        ASSERT_GT(x.size(), size_t(kRate)) << name;
        // The largest step between neighbours near either end is how rough the sound is.
        float roughest = 0;
        const size_t edge = kRate / 2;
        for (size_t i = 1; i < edge; ++i) roughest = std::max(roughest, std::abs(x[i] - x[i - 1]));
        for (size_t i = x.size() - edge; i < x.size(); ++i) roughest = std::max(roughest, std::abs(x[i] - x[i - 1]));
        // MP3 codes a file's first and last frames without their neighbours, so the seam may
        // be a little rougher than the sound itself; a loop cut in the wrong place jumps
        // by many times its own roughness.
        const float seam = std::abs(x.front() - x.back());
        EXPECT_LE(seam, roughest * 2.5f + 1e-3f) << name << ": the loop jumps by " << seam << " where it closes";
        float opening = 0;
        for (size_t i = 0; i < size_t(kRate / 100); ++i) opening = std::max(opening, std::abs(x[i]));
        float closing = 0;
        for (size_t i = x.size() - kRate / 100; i < x.size(); ++i) closing = std::max(closing, std::abs(x[i]));
        // Sound at the end but none in the first 10 ms would be a gap on every repeat.
        if (closing > 0.01f) {
            EXPECT_GT(opening, closing * 0.1f) << name << ": opens on silence";
        }
    }
}

}  // namespace
