// Rules of the building level table (the record class is generated from Tables.schema).

#include "game/config/PropBuildingLevel.h"

#include "game/config/RuleHelpers.h"

namespace game {

// The main reward produced per hour: mainRewardNum x 3600 / mainInterval in integer
// division, 0 when the interval is 0 (or less).
int32_t PropBuildingLevel::HourlyOutput() const {
    if (mainInterval <= 0) return 0;
    return SaturatingInt32(int64_t{mainRewardNum} * 3600 / mainInterval);
}

}  // namespace game
