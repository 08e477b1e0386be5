#pragma once
// The seedable random source. Same seed, same sequence, on every machine: the generator and
// the mapping to ranges are our own, not the standard library's distributions.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x2545F4914F6CDD1DULL) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    // Integer in [min, max): max is exclusive; min when max <= min.
    int32_t Range(int32_t min, int32_t max);
    int64_t Range64(int64_t min, int64_t max);
    // Float in [min, max], both inclusive.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value();

    // The process-wide source (seeded by the engine's options).
    static Random& Global();

private:
    uint64_t s[4];
};

}  // namespace engine
