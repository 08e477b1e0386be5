/*
 * Copies a server record into a hero and answers skill queries by slot index, taking levels from
 * the record and skill ids from the constellation table.
 */
#include "game/hero/Hero.h"

#include "game/config/PropHeroConstellation.h"

namespace game {

void Hero::Load(const Proto::HeroData& data) {
    heroUid = data.herouid();
    heroId = data.heroid();
    level = data.level();
    rankLv = data.ranklv();
    std::map<int32_t, int64_t> newEquips;
    for (const auto& equip : data.equips()) newEquips.insert_or_assign(equip.slot(), equip.equipuid());
    equips = std::move(newEquips);
    constellation = data.constellation();
    skillLevels.assign(data.skilllevels().begin(), data.skilllevels().end());
    gift = data.gift();
}

int32_t Hero::GetSkillLevel(int32_t index) const {
    // With three levels sent, index 3 returns 0, even if that slot is unlocked.
    if (index < 0 || static_cast<size_t>(index) >= skillLevels.size()) return 0;
    return skillLevels[static_cast<size_t>(index)];
}

int32_t Hero::GetSkillId(int32_t index) const { return PropHeroConstellation::SkillOf(heroId, index); }

}  // namespace game
