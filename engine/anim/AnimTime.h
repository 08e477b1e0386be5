#pragma once
// Animation time is kept in whole microseconds, so that frame steps add up exactly and a
// clip or tween ends in the first frame in which its time has fully passed. The interfaces
// take seconds as floats.

#include <cstdint>

namespace engine {

// Seconds to microseconds: negative and NaN times become 0, huge and infinite ones a bound of
// about eleven days that keeps every sum of times far from overflowing.
int64_t SecondsToUs(double seconds);
inline float UsToSeconds(int64_t us) { return static_cast<float>(static_cast<double>(us) / 1e6); }

}  // namespace engine
