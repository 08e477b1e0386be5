#pragma once
// The three equipment orders and the pick of the best entry. The last key (uid ascending)
// never ties two different pieces. Keys are compared by value, never by a 32-bit difference
// that could overflow.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/hero/EquipItemData.h"

namespace game {

enum class EquipSortType : int32_t {
    SORT_BY_DEFAULT = 1,
    SORT_BY_EQUIP = 2,
    SORT_BY_UPLEVEL_MATERIAL = 3,
};

class EquipSorter {
public:
    using Entry = std::shared_ptr<EquipItemData>;
    // < 0 when a comes first.
    using Comparison = int (*)(const EquipItemData& a, const EquipItemData& b);

    static Comparison GetComparisonByType(EquipSortType type);
    // A type outside the three leaves the list untouched.
    static void SortByType(std::vector<Entry>& list, EquipSortType type);
    // The earliest of the best entries; none for an empty list or an unknown type.
    static Entry Top(const std::vector<Entry>& list, EquipSortType type);
    // Food grade, lower fed first: 2 a material, 3 quality 5 or a touched piece, else 1.
    static int32_t GetUpLevelMaterialGrade(const EquipItemData& entry);
};

}  // namespace game
