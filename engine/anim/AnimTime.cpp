/*
 * Turns seconds into bounded whole microseconds.
 */
#include "engine/anim/AnimTime.h"

#include <cmath>

namespace engine {

int64_t SecondsToUs(double seconds) {
    constexpr double kMaxUs = 1e12;
    // Negating the comparison catches NaN too.
    if (!(seconds > 0.0)) return 0;
    const double us = seconds * 1e6;
    if (!(us < kMaxUs)) return static_cast<int64_t>(kMaxUs);
    return std::llround(us);
}

}  // namespace engine
