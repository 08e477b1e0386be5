/*
 * Turns a piece into a list entry, reading quality and material from its table row and matching
 * its bound form against the hero in EquipLogic::equipingHero, which has to be set beforehand.
 */
#include "game/hero/EquipItemData.h"

#include "game/config/ConstEquip.h"
#include "game/config/PropEquip.h"
#include "game/config/PropHero.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroDataManager.h"

namespace game {

void EquipItemData::SetEquip(std::shared_ptr<Equip> piece) {
    equip = std::move(piece);
    // Cleared before the early returns below, so a reused entry cannot keep a match taken for an
    // earlier hero or piece.
    matchHero = matchElement = false;
    if (!equip) return;
    equiped = equip->equippedHeroUid != 0;
    const PropEquip* row = PropEquip::Get(equip->equipId);
    quality = row ? row->quality : 0;
    material = row && row->material;
    const int64_t heroUid = EquipLogic::Instance().equipingHero;
    if (heroUid == 0) return;
    const Hero* hero = HeroDataManager::Instance().FindHero(heroUid);
    if (!hero) return;
    if (equip->formType == ConstEquip::EQUIP_FORM_ELEMENT) {
        const PropHero* heroRow = PropHero::Get(hero->heroId);
        matchElement = heroRow && heroRow->element == equip->formParam;
    } else if (equip->formType == ConstEquip::EQUIP_FORM_PERSONAL) {
        matchHero = equip->formParam == hero->heroId;
    }
}

}  // namespace game
