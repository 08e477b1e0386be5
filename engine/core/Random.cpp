/*
 * Draws numbers from four 64-bit words of state, which Seed expands from one value. Integers and
 * floats alike come from NextU64, so the order of calls on a generator decides what each one gets.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& word : s) word = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int64_t Random::Range64(int64_t min, int64_t max) {
    // Returns without a draw, so the sequence does not advance.
    if (max <= min) return min;
    // Unsigned subtraction stays defined when the distance exceeds INT64_MAX.
    const uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
        x = NextU64();
    } while (x >= limit);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + x % span);
}

int32_t Random::Range(int32_t min, int32_t max) { return static_cast<int32_t>(Range64(min, max)); }

float Random::Value() {
    // 24 random bits over 2^24 - 1 gives both ends.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random& Random::Global() {
    static Random global;
    return global;
}

}  // namespace engine
