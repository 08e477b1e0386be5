// Rules of the equipment table (the record class is generated from Tables.schema).

#include "game/config/PropEquip.h"

#include <cmath>

#include "game/config/RuleHelpers.h"

namespace game {

// The main stat at `level` with `star` stars: the smallest integer not below
// ((L - 1) x attrLvGrow + attrValue) + (S - 1) x attrStarGrow, in double precision.
int32_t PropEquip::MainStat(int32_t level, int32_t star) const {
    const double value = ((static_cast<double>(level) - 1.0) * attrLvGrow + attrValue) +
                         (static_cast<double>(star) - 1.0) * attrStarGrow;
    return CeilToInt32(value);
}

// The gold a level-up costs for materials worth `baseExp` base experience.
int32_t PropEquip::LevelUpGold(int64_t baseExp) const { return CeilToInt32(costLeveUp * static_cast<double>(baseExp)); }

}  // namespace game
