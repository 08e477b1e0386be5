// Rules of the hero table (the record class is generated from Tables.schema).

#include "game/config/PropHero.h"

#include <cmath>

#include "game/config/ConstAttr.h"
#include "game/config/PropHeroRank.h"
#include "game/config/RuleHelpers.h"

namespace game {

// ceil(base + (L - 1) x level growth x ceil(L / 10) + (L - 1) x rank growth x R x (S - 1)),
// in double precision and rounded up once at the end; S is the star count of rank level R.
// A rank level without a row counts one star, so it adds no rank growth.
int32_t PropHero::GrowthValue(double base, double lvGrow, double rankGrow, int32_t level, int32_t rankLv) {
    const PropHeroRank* rank = PropHeroRank::Get(rankLv);
    const double stars = rank ? static_cast<double>(rank->star) : 1.0;
    const double levelsAbove = static_cast<double>(level) - 1.0;
    const double band = std::ceil(static_cast<double>(level) / 10.0);
    return CeilToInt32(levelsAbove * lvGrow * band + base + levelsAbove * rankGrow * rankLv * (stars - 1.0));
}

// One attribute of the hero at a level and rank level: the growth rule over its columns.
int32_t PropHero::Attribute(int32_t attr, int32_t level, int32_t rankLv) const {
    switch (attr) {
        case ConstAttr::ATTR_ATTACK: return GrowthValue(attack, attackLvGrow, attackRankGrow, level, rankLv);
        case ConstAttr::ATTR_DEFENSE: return GrowthValue(defense, defenseLvGrow, defenseRankGrow, level, rankLv);
        case ConstAttr::ATTR_MAX_HP: return GrowthValue(hp, hpLvGrow, hpRankGrow, level, rankLv);
        case ConstAttr::ATTR_SPEED: return GrowthValue(speed, speedLvGrow, speedRankGrow, level, rankLv);
        case ConstAttr::ATTR_RECOVERY: return GrowthValue(recovery, recoveryLvGrow, recoveryRankGrow, level, rankLv);
        default: return 0;
    }
}

}  // namespace game
