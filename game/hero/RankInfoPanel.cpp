/*
 * Computes a hero's attributes at a chosen rank and writes them to labels. ShowHeroRank takes its
 * numbers from the static Compute, which touches no widget and can be called on its own.
 */
#include "game/hero/RankInfoPanel.h"

#include "game/config/PropHero.h"
#include "game/hero/HeroLogic.h"

namespace game {

RankInfoPanel::Values RankInfoPanel::Compute(const Hero& hero, int32_t rankLv) {
    Values v;
    v.rank = HeroLogic::GetRankString(rankLv);
    const PropHero* row = PropHero::Get(hero.heroId);
    // A hero without a table row still gets its rank text, with zeros for the five values.
    if (!row) return v;
    auto value = [&](double base, double lvGrow, double rankGrow) {
        // The level comes from the hero but the rank from the argument, so two panels showing the
        // same hero differ only by rank.
        return HeroLogic::GetHeroAttrValue(base, lvGrow, rankGrow, hero.level, rankLv);
    };
    v.attack = value(row->attack, row->attackLvGrow, row->attackRankGrow);
    v.defense = value(row->defense, row->defenseLvGrow, row->defenseRankGrow);
    v.hp = value(row->hp, row->hpLvGrow, row->hpRankGrow);
    v.recovery = value(row->recovery, row->recoveryLvGrow, row->recoveryRankGrow);
    v.speed = value(row->speed, row->speedLvGrow, row->speedRankGrow);
    return v;
}

void RankInfoPanel::Bind(ViewBinder& b) {
    b(textRank, "textRank");
    b(textHp, "textHp");
    b(textAttack, "textAttack");
    b(textDefense, "textDefense");
    b(textRecovery, "textRecovery");
    b(textSpeed, "textSpeed");
}

void RankInfoPanel::ShowHeroRank(const Hero& hero, int32_t rankLv) {
    const Values v = Compute(hero, rankLv);
    // A label that is not bound is skipped, and the others are still written.
    const auto put = [](engine::Label* label, const std::string& text) {
        if (label) label->SetText(text);
    };
    put(textRank, v.rank);
    put(textAttack, "攻击: " + std::to_string(v.attack));
    put(textDefense, "防御: " + std::to_string(v.defense));
    put(textHp, "生命: " + std::to_string(v.hp));
    put(textRecovery, "回复: " + std::to_string(v.recovery));
    put(textSpeed, "速度: " + std::to_string(v.speed));
}

}  // namespace game
