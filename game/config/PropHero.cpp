// Rules of the hero table (the record class is generated from Tables.schema).

#include "game/config/PropHero.h"

#include <cmath>

#include "game/config/ConstAttr.h"
#include "game/config/PropHeroRank.h"
#include "game/config/RuleHelpers.h"

namespace game {

// ceil(base + (L - 1) x level growth x ceil(L / 10) + (L - 1) x rank growth x R x (S - 1)),
// in double precision and rounded up once at the end; S is the star count of rank level R.
// A rank level without a row adds no rank growth.
int32_t PropHero::Attribute(int32_t attr, int32_t level, int32_t rankLv) const {
    double base = 0, lvGrow = 0, rankGrow = 0;
    switch (attr) {
        case ConstAttr::ATTR_ATTACK: base = attack, lvGrow = attackLvGrow, rankGrow = attackRankGrow; break;
        case ConstAttr::ATTR_DEFENSE: base = defense, lvGrow = defenseLvGrow, rankGrow = defenseRankGrow; break;
        case ConstAttr::ATTR_MAX_HP: base = hp, lvGrow = hpLvGrow, rankGrow = hpRankGrow; break;
        case ConstAttr::ATTR_SPEED: base = speed, lvGrow = speedLvGrow, rankGrow = speedRankGrow; break;
        case ConstAttr::ATTR_RECOVERY: base = recovery, lvGrow = recoveryLvGrow, rankGrow = recoveryRankGrow; break;
        default: return 0;
    }
    const PropHeroRank* rank = PropHeroRank::Get(rankLv);
    const double stars = rank ? static_cast<double>(rank->star) : 1.0;
    const double levelsAbove = static_cast<double>(level) - 1.0;
    const double band = std::ceil(static_cast<double>(level) / 10.0);
    return CeilToInt32(base + levelsAbove * lvGrow * band + levelsAbove * rankGrow * rankLv * (stars - 1.0));
}

}  // namespace game
