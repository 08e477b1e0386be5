/*
 * Answers the reward model's questions by forwarding them to the hero and equipment managers,
 * keeping no state of its own.
 */
#include "game/hero/HeroStore.h"

#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroDataManager.h"

namespace game {

int32_t HeroStore::HeroExp() { return HeroDataManager::Instance().HeroExp(); }

std::optional<int32_t> HeroStore::OwnedHeroConstellation(int32_t heroId) {
    const Hero* hero = HeroDataManager::Instance().GetHero(heroId);
    // Empty means the hero is not owned, which differs from an owned hero at constellation 0.
    if (!hero) return std::nullopt;
    return hero->constellation;
}

std::optional<int32_t> HeroStore::EquipFormType(int64_t equipUid) {
    const Equip* equip = EquipDataManager::Instance().FindEquip(equipUid);
    if (!equip) return std::nullopt;
    return equip->formType;
}

}  // namespace game
