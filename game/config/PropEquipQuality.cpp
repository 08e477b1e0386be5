// Rules of the equipment quality table (the record class is generated from Tables.schema).

#include "game/config/PropEquipQuality.h"

#include <cmath>

#include "game/config/ConstEquip.h"
#include "game/config/RuleHelpers.h"

namespace game {

// The bonus a bound piece gives its matching wearer: the smallest integer not below
// main x 0.0001 x addition, in single precision. A piece of the normal form gives none.
int32_t PropEquipQuality::BoundBonus(int32_t mainStat, int32_t form) const {
    int32_t addition = 0;
    if (form == ConstEquip::EQUIP_FORM_ELEMENT)
        addition = elementAddition;
    else if (form == ConstEquip::EQUIP_FORM_PERSONAL)
        addition = personalAddition;
    else
        return 0;
    const float bonus = static_cast<float>(mainStat) * 0.0001f * static_cast<float>(addition);
    return CeilToInt32(static_cast<double>(std::ceil(bonus)));
}

}  // namespace game
