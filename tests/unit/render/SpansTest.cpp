// Runs joined one at a time cover what they cover together, kept sorted and apart
// from each other (touching ones may stay side by side).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/render/raster/Spans.h"

using rt::render::raster::addRun;
// Not `Run`: inside a test that names the fixture's own Run().
using Piece = rt::render::raster::Run;

namespace {

constexpr int W = 64;

std::vector<bool> coveredBy(const std::vector<Piece>& runs) {
    std::vector<bool> in(W, false);
    for (const Piece& r : runs)
        for (int x = r.begin; x < r.end; ++x) in[std::size_t(x)] = true;
    return in;
}

void expectOrdered(const std::vector<Piece>& runs) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_LT(runs[i].begin, runs[i].end) << i;
        if (i > 0) {
            EXPECT_LE(runs[i - 1].end, runs[i].begin) << i;
        }
    }
}

}  // namespace

TEST(Spans, AddedRunsCoverTheirUnionInOrder) {
    const std::vector<Piece> start{{4, 10}, {20, 30}, {40, 44}};
    // Before all, after all, between, touching either side, inside one, over several, over all.
    const Piece cases[] = {{0, 2}, {50, 60}, {12, 15}, {10, 20}, {2, 4}, {22, 25}, {8, 42}, {0, 64}, {30, 31}, {44, 45}};
    for (const Piece& r : cases) {
        std::vector<Piece> runs = start;
        addRun(runs, r);
        std::vector<Piece> all = start;
        all.push_back(r);
        EXPECT_EQ(coveredBy(runs), coveredBy(all)) << r.begin << ".." << r.end;
        expectOrdered(runs);
    }
    // Many in a scrambled order, from nothing.
    std::vector<Piece> runs, all;
    std::uint32_t seed = 7;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int b = int((seed >> 8) % (W - 1)), len = 1 + int((seed >> 20) % 6);
        const Piece r{b, std::min(W, b + len)};
        addRun(runs, r);
        all.push_back(r);
        ASSERT_EQ(coveredBy(runs), coveredBy(all)) << i;
        expectOrdered(runs);
    }
}
