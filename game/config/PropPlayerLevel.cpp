// Rules of the player level table (the record class is generated from Tables.schema).

#include "game/config/PropPlayerLevel.h"

#include "game/config/RuleHelpers.h"

namespace game {

// The coins of every level gained, from oldLevel + 1 up to and including newLevel. The rows
// are walked rather than the levels, so levels from the server cannot make the loop long.
int32_t PropPlayerLevel::CoinsForLevels(int32_t oldLevel, int32_t newLevel) {
    int64_t sum = 0;
    for (const auto& [level, row] : GetData())
        if (level > oldLevel && level <= newLevel) sum += row->rewardCoin;
    return SaturatingInt32(sum);
}

}  // namespace game
