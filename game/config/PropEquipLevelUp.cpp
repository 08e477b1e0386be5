// Rules of the level-up outcome table (the record class is generated from Tables.schema).

#include "game/config/PropEquipLevelUp.h"

#include "game/config/RuleHelpers.h"

namespace game {

// The experience added before the outcome's multiplier: the integer quotient by `rate`, 0
// when the rate is 0.
int32_t PropEquipLevelUp::BaseExp(int32_t totalExp) const {
    if (rate == 0) return 0;
    return SaturatingInt32(int64_t{totalExp} / rate);
}

}  // namespace game
