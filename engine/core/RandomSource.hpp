// The seedable uniform random source shared by the whole game. One seed makes a run reproducible:
// the mapping from raw bits to floats is our own, so every compiler gives the same numbers.
#pragma once

#include <cstdint>

namespace engine {

class RandomSource {
public:
    static void Seed(std::uint64_t seed);
    /// Uniform float in [0, 1], both ends possible.
    static float Value();
    /// Uniform float in [min, max], both ends possible.
    static float Range(float min, float max);
    /// Uniform integer in [min, max), upper end excluded; `min` when the range is empty.
    static int Range(int min, int max);

private:
    static std::uint64_t Next();
};

}  // namespace engine
