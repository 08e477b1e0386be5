#pragma once
// One entry of an equipment list or grid: a piece with flags taken for the hero being
// equipped when the entry was made, or (in the material picker) a stack of material items.

#include <cstdint>
#include <memory>

#include "game/hero/Equip.h"

namespace game {

class EquipItemData {
public:
    std::shared_ptr<Equip> equip;
    bool equiped = false;
    int32_t quality = 0;
    bool matchHero = false;
    bool matchElement = false;
    bool material = false;
    bool item = false;
    int32_t itemId = 0;
    bool disabled = false;

    // Fills the entry from a piece; the match flags follow EquipLogic::equipingHero.
    void SetEquip(std::shared_ptr<Equip> piece);
};

}  // namespace game
