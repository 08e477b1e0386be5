#pragma once
// Fixed item ids, item kinds (PropItem.itemType), item use types (PropItem.useType) and the
// bounds of the equipment-material item ids (items 91 to 95).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstItem {
    static constexpr int32_t ITEM_ID_SCROLL = 10;
    static constexpr int32_t ITEM_ID_STONE_TICKET = 11;
    static constexpr int32_t ITEM_ID_REFRESH_TICKET = 13;
    static constexpr int32_t ITEM_ID_IDENTIFY = 15;
    static constexpr int32_t ITEM_ID_REFINE = 16;
    static constexpr int32_t ITEM_ID_SCROLL_SP = 14;
    static constexpr int32_t ITEM_TYPE_MATERIAL = 1;
    static constexpr int32_t ITEM_TYPE_PRECIOUS = 2;
    static constexpr int32_t ITEM_TYPE_CONSUMABLE = 3;
    static constexpr int32_t ITEM_USE_TYPE_WONDERLAND_PLAYER_EXP = 1;
    static constexpr int32_t ITEM_USE_TYPE_WONDERLAND_HERO_EXP = 2;
    static constexpr int32_t ITEM_USE_TYPE_WONDERLAND_GOLD = 3;
    static constexpr int32_t ITEM_USE_TYPE_ADD_ENERGY = 4;
    static constexpr int32_t ITEM_USE_TYPE_GOODS = 5;
    static constexpr int32_t ITEM_USE_TYPE_EQUIP = 6;
    static constexpr int32_t ITEM_USE_TYPE_SELECT = 7;
    static constexpr int32_t MIN_EQUIP_MATERIAL_ITEM_ID = 91;
    static constexpr int32_t MAX_EQUIP_MATERIAL_ITEM_ID = 95;
};

}  // namespace game
