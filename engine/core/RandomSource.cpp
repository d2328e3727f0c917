/*
 * Produces random numbers from one 256-bit state shared by the whole process. Seed fills that
 * state, Next advances it, and Value and both Range functions scale what Next returns. Until Seed
 * is called the state holds fixed constants, so unseeded runs draw the same sequence.
 */
#include "engine/core/RandomSource.hpp"

namespace engine {
namespace {
// xoshiro256** state, seeded by splitmix64.
std::uint64_t g_state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
    // SplitMix advances seed through its reference, so the four words differ.
    for (auto& s : g_state) s = SplitMix(seed);
}

std::uint64_t RandomSource::Next() {
    const std::uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const std::uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

float RandomSource::Value() {
    // 24 random bits over 2^24 - 1, so that both 0 and 1 can come out.
    const std::uint32_t bits = static_cast<std::uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomSource::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not move on.
    if (max <= min) return min;
    // Widened first, because the full int range spans 4294967295, which overflows an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

}  // namespace engine
