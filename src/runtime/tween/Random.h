#pragma once
// Uniform random numbers from one seedable source, so runs can repeat exactly.
#include <cstdint>

namespace rt {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { reseed(seed); }
    void reseed(std::uint64_t seed);
    double next01();  // uniform in [0, 1)
    std::uint64_t nextU64();

private:
    std::uint64_t s_[4];
};

// The app's source; the headless host seeds it with a fixed value.
Random& random();

}  // namespace rt
