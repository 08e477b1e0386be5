/*
 * Works out the energy to show from a stored value and the whole intervals since its update time.
 */
#include "game/protocol/EnergyRecovery.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    // An overflow with b above 0 lies below the minimum, otherwise above the maximum.
    return b > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace

int64_t EnergyRecovery::UpdateTime(int64_t nowMs, int64_t energyDifTime) {
    return SaturatingSub(nowMs, energyDifTime);
}

int32_t EnergyRecovery::Current(int32_t storedEnergy, int64_t updateTime, int64_t nowMs,
                                int32_t intervalSeconds, int32_t maxEnergy) {
    if (intervalSeconds <= 0) return storedEnergy;
    const int64_t intervalMs = int64_t{intervalSeconds} * 1000;
    const int64_t elapsed = SaturatingSub(nowMs, updateTime);
    // Also taken when the clock stands before updateTime and elapsed is negative.
    if (elapsed < intervalMs) return storedEnergy;

    // elapsed / intervalMs is at most INT64_MAX / 1000, so the sum cannot overflow.
    const int64_t recovered = int64_t{storedEnergy} + elapsed / intervalMs;
    if (recovered <= maxEnergy) return static_cast<int32_t>(recovered);
    // With a maximum of 10, a stored 8 plus 5 intervals gives 10, while a stored 12 stays 12.
    return std::max(storedEnergy, maxEnergy);
}

}  // namespace game
