/*
 * Orders equipment entries by chains of keys: the first key that differs decides, and later keys
 * are reached only on a tie. A sort type is turned into a plain function pointer that both the
 * full sort and the search for one best entry call, so the two agree on what comes first. The
 * material order also calls back into the class for its grade. Entries in a list must be non-null,
 * since they are dereferenced without a test.
 */
#include "game/hero/EquipSorter.h"

#include <algorithm>

#include "game/config/PropEquip.h"
#include "game/hero/SortKeys.h"

namespace game {

namespace {

using sortkeys::Asc;
using sortkeys::Desc;
using sortkeys::FlagFirst;

// Equal uids compare as positive.
int UidLast(const Equip& a, const Equip& b) { return a.equipUid < b.equipUid ? -1 : 1; }

// Entries without a piece (item entries) sort by their flags alone.
const Equip& PieceOf(const EquipItemData& entry) {
    // A single empty piece that outlives the calls keeps the returned reference valid, and makes
    // two item entries tie on every key read from a piece.
    static const Equip none;
    return entry.equip ? *entry.equip : none;
}

int ByDefault(const EquipItemData& a, const EquipItemData& b) {
    const Equip& ea = PieceOf(a);
    const Equip& eb = PieceOf(b);
    if (int r = FlagFirst(!a.material, !b.material)) return r;
    if (int r = FlagFirst(a.equiped, b.equiped)) return r;
    if (int r = Desc(a.quality, b.quality)) return r;
    if (int r = Desc(ea.level, eb.level)) return r;
    if (int r = Desc(ea.star, eb.star)) return r;
    if (int r = Desc(ea.equipId, eb.equipId)) return r;
    return UidLast(ea, eb);
}

// Worn pieces get no precedence here, hero and element fit outrank quality, and star goes before
// level. With all earlier keys tied, star 5 level 1 precedes star 4 level 20, while ByDefault puts
// the level 20 piece first.
int ByEquip(const EquipItemData& a, const EquipItemData& b) {
    const Equip& ea = PieceOf(a);
    const Equip& eb = PieceOf(b);
    if (int r = FlagFirst(!a.material, !b.material)) return r;
    if (int r = FlagFirst(a.matchHero, b.matchHero)) return r;
    if (int r = FlagFirst(a.matchElement, b.matchElement)) return r;
    if (int r = Desc(a.quality, b.quality)) return r;
    if (int r = Desc(ea.star, eb.star)) return r;
    if (int r = Desc(ea.level, eb.level)) return r;
    if (int r = Desc(ea.equipId, eb.equipId)) return r;
    return UidLast(ea, eb);
}

int ByUpLevelMaterial(const EquipItemData& a, const EquipItemData& b) {
    // Item entries are settled by these two lines and never reach the piece keys; two with the
    // same itemId give 0.
    if (a.item != b.item) return a.item ? -1 : 1;
    if (a.item) return Asc(a.itemId, b.itemId);
    const Equip& ea = PieceOf(a);
    const Equip& eb = PieceOf(b);
    if (int r = FlagFirst(!ea.locked, !eb.locked)) return r;
    if (int r = Asc(EquipSorter::GetUpLevelMaterialGrade(a), EquipSorter::GetUpLevelMaterialGrade(b))) return r;
    if (int r = Asc(a.quality, b.quality)) return r;
    if (int r = Asc(ea.star, eb.star)) return r;
    if (int r = Asc(ea.level, eb.level)) return r;
    if (int r = Asc(ea.breakTimes, eb.breakTimes)) return r;
    if (int r = Desc(ea.equipId, eb.equipId)) return r;
    return UidLast(ea, eb);
}

}  // namespace

EquipSorter::Comparison EquipSorter::GetComparisonByType(EquipSortType type) {
    switch (type) {
        case EquipSortType::SORT_BY_DEFAULT: return &ByDefault;
        case EquipSortType::SORT_BY_EQUIP: return &ByEquip;
        case EquipSortType::SORT_BY_UPLEVEL_MATERIAL: return &ByUpLevelMaterial;
    }
    return nullptr;
}

void EquipSorter::SortByType(std::vector<Entry>& list, EquipSortType type) {
    const Comparison comparison = GetComparisonByType(type);
    if (!comparison) return;
    // std::sort needs a strict order: an entry compared with itself gives 1 or 0, so the lambda
    // answers false. The sort is not stable, so tied entries may change places.
    std::sort(list.begin(), list.end(), [comparison](const Entry& a, const Entry& b) { return comparison(*a, *b) < 0; });
}

EquipSorter::Entry EquipSorter::Top(const std::vector<Entry>& list, EquipSortType type) {
    const Comparison comparison = GetComparisonByType(type);
    if (list.empty() || !comparison) return nullptr;
    Entry best = list.front();
    // One pass leaves the caller's list in its order.
    for (size_t i = 1; i < list.size(); ++i)
        if (comparison(*list[i], *best) < 0) best = list[i];
    return best;
}

int32_t EquipSorter::GetUpLevelMaterialGrade(const EquipItemData& entry) {
    const Equip& piece = PieceOf(entry);
    const PropEquip* row = PropEquip::Get(piece.equipId);
    // Tested before quality, so a quality 5 material gets 2 rather than 3.
    if (row && row->material) return 2;
    if (entry.quality == 5) return 3;
    // A non-material of quality 4 at level 1, star 4, with no breaks and formType 0 falls through
    // to 1; level 2 or star 5 makes it 3.
    if (piece.level > 1 || piece.breakTimes > 0 || piece.star > entry.quality || piece.formType != 0) return 3;
    return 1;
}

}  // namespace game
