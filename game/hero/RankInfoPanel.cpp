#include "game/hero/RankInfoPanel.h"

#include "game/config/PropHero.h"
#include "game/hero/HeroLogic.h"

namespace game {

RankInfoPanel::Values RankInfoPanel::Compute(const Hero& hero, int32_t rankLv) {
    Values v;
    v.rank = HeroLogic::GetRankString(rankLv);
    const PropHero* row = PropHero::Get(hero.heroId);
    if (!row) return v;
    auto value = [&](double base, double lvGrow, double rankGrow) {
        return HeroLogic::GetHeroAttrValue(base, lvGrow, rankGrow, hero.level, rankLv);
    };
    v.attack = value(row->attack, row->attackLvGrow, row->attackRankGrow);
    v.defense = value(row->defense, row->defenseLvGrow, row->defenseRankGrow);
    v.hp = value(row->hp, row->hpLvGrow, row->hpRankGrow);
    v.recovery = value(row->recovery, row->recoveryLvGrow, row->recoveryRankGrow);
    v.speed = value(row->speed, row->speedLvGrow, row->speedRankGrow);
    return v;
}

std::string RankInfoPanel::Text(const Values& v) {
    return v.rank + "\n攻击: " + std::to_string(v.attack) + "\n防御: " + std::to_string(v.defense) +
           "\n生命: " + std::to_string(v.hp) + "\n回复: " + std::to_string(v.recovery) + "\n速度: " +
           std::to_string(v.speed);
}

void RankInfoPanel::ShowHeroRank(engine::Label* label, const Hero& hero, int32_t rankLv) {
    if (label) label->SetText(Text(Compute(hero, rankLv)));
}

}  // namespace game
