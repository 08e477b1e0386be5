#pragma once
// Energy as the client shows it between two server values: the stored energy plus one point
// for every whole recovery interval since the update time, never recovering past the maximum.

#include <cstdint>

namespace game {

class EnergyRecovery {
public:
    // The update time on the device clock (UTC milliseconds) for a value that the server sent
    // with `energyDifTime`: the milliseconds from the moment the next interval started running
    // to the server's sending. Saturates instead of wrapping on absurd durations.
    static int64_t UpdateTime(int64_t nowMs, int64_t energyDifTime);

    // The current energy at `nowMs`. `intervalSeconds` is the recovery interval (0 or less:
    // nothing recovers); `maxEnergy` the maximum. A stored value above the maximum is shown as
    // it is until the server sends another one.
    static int32_t Current(int32_t storedEnergy, int64_t updateTime, int64_t nowMs, int32_t intervalSeconds,
                           int32_t maxEnergy);
};

}  // namespace game
