/*
 * Fills the cached sort keys of a list entry from a roster hero or from plain battle values.
 * UpdateSort creates the cache when needed and passes the hero to HeroSortData, which asks
 * HeroLogic for attributes and score and HeroDataManager for team membership. The keys are a
 * snapshot: after a hero changes they stay old until the next UpdateSort.
 */
#include "game/hero/HeroItemData.h"

#include "game/config/PropHero.h"
#include "game/config/PropHeroRank.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"

namespace game {

namespace {

// A rank without a row counts as 0 stars, so such heroes still get a key.
int32_t StarOf(int32_t rankLv) {
    const PropHeroRank* rank = PropHeroRank::Get(rankLv);
    return rank ? rank->star : 0;
}

}  // namespace

void HeroSortData::UpdateFromHero(const Hero& hero) {
    // The row may be missing; element, quality and usage then become 0 and the other keys are
    // still filled.
    const PropHero* prop = PropHero::Get(hero.heroId);
    auto& heroLogic = HeroLogic::Instance();
    element = prop ? prop->element : 0;
    level = hero.level;
    heroId = hero.heroId;
    heroUid = hero.heroUid;
    const ObjAttribute attribute = heroLogic.GetHeroAttribute(hero);
    attack = attribute.GetAttrValue(ConstAttr::ATTR_ATTACK);
    hp = attribute.GetAttrValue(ConstAttr::ATTR_MAX_HP);
    recovery = attribute.GetAttrValue(ConstAttr::ATTR_RECOVERY);
    speed = attribute.GetAttrValue(ConstAttr::ATTR_SPEED);
    defense = attribute.GetAttrValue(ConstAttr::ATTR_DEFENSE);
    // The score is worked out from the five values just stored, so it must follow them. All the
    // arguments are integers, so a swapped pair would compile unnoticed.
    score = heroLogic.GetHeroScore(prop ? prop->usage : 0, attack, hp, recovery, defense, speed);
    rankLv = hero.rankLv;
    star = StarOf(hero.rankLv);
    quality = prop ? prop->quality : 0;
    const auto& store = HeroDataManager::Instance();
    inBattle = store.IsInBattle(hero);
    inTeam = store.IsInTeam(hero);
}

void HeroSortData::UpdateFromCharacter(int32_t characterHeroId, int32_t characterLevel, int32_t characterAttack,
                                       int32_t characterHp, int32_t characterRecovery, int32_t characterSpeed,
                                       int32_t characterDefense) {
    const PropHero* prop = PropHero::Get(characterHeroId);
    element = prop ? prop->element : 0;
    level = characterLevel;
    heroId = characterHeroId;
    // Overwrites the uid too, as the same object may have held a roster hero before.
    heroUid = 0;
    attack = characterAttack;
    hp = characterHp;
    recovery = characterRecovery;
    speed = characterSpeed;
    defense = characterDefense;
    score = HeroLogic::Instance().GetHeroScore(prop ? prop->usage : 0, attack, hp, recovery, defense, speed);
    rankLv = 1;
    star = StarOf(1);
    quality = prop ? prop->quality : 0;
    inBattle = true;
    inTeam = true;
}

void HeroItemData::UpdateSort() {
    if (!sortData) sortData.emplace();
    if (hero) sortData->UpdateFromHero(*hero);
}

const HeroSortData& HeroItemData::GetSortData() const {
    // The method returns a reference, so the empty keys need an object that outlives the call.
    static const HeroSortData none;
    return sortData ? *sortData : none;
}

}  // namespace game
