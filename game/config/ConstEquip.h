#pragma once
// The five equipment slots (keys of PropEquipSlot) and the three equipment forms.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstEquip {
    static constexpr int32_t EQUIP_SLOT_KE = 1;
    static constexpr int32_t EQUIP_SLOT_YU = 2;
    static constexpr int32_t EQUIP_SLOT_SHOU = 3;
    static constexpr int32_t EQUIP_SLOT_LIN = 4;
    static constexpr int32_t EQUIP_SLOT_JIAO = 5;
    static constexpr int32_t EQUIP_FORM_NORMAL = 0;
    static constexpr int32_t EQUIP_FORM_ELEMENT = 1;
    static constexpr int32_t EQUIP_FORM_PERSONAL = 2;
};

}  // namespace game
