/*
 * Holds the key orders behind the hero lists and maps a sort type to one of them. Each order
 * compares key by key and returns at the first difference, so a later key matters only when the
 * earlier ones are equal. All of them end in TieBreak, which keeps the order of distinct heroes
 * fixed from one sort to the next.
 */
#include "game/hero/HeroSorter.h"

#include "game/hero/SortKeys.h"

namespace game::heroSort {

namespace {

using sortkeys::Asc;
using sortkeys::Desc;
using sortkeys::FlagFirst;

int TieBreak(const HeroSortData& a, const HeroSortData& b) {
    if (int r = Asc(a.heroId, b.heroId)) return r;
    // Never gives 0: an entry compared with itself yields 1, which callers testing for < 0 read as
    // "not before", as std::sort requires.
    return a.heroUid < b.heroUid ? -1 : 1;
}

// Higher values come first. With attack 500 against 300 the first key decides; at 500 each, speed
// does.
int ByAttack(const HeroSortData& a, const HeroSortData& b) {
    if (int r = Desc(a.attack, b.attack)) return r;
    if (int r = Desc(a.speed, b.speed)) return r;
    if (int r = Desc(a.defense, b.defense)) return r;
    if (int r = Desc(a.hp, b.hp)) return r;
    if (int r = Desc(a.recovery, b.recovery)) return r;
    return TieBreak(a, b);
}

int ByRecovery(const HeroSortData& a, const HeroSortData& b) {
    if (int r = Desc(a.recovery, b.recovery)) return r;
    if (int r = Desc(a.speed, b.speed)) return r;
    if (int r = Desc(a.attack, b.attack)) return r;
    if (int r = Desc(a.hp, b.hp)) return r;
    if (int r = Desc(a.defense, b.defense)) return r;
    return TieBreak(a, b);
}

int ByDefense(const HeroSortData& a, const HeroSortData& b) {
    if (int r = Desc(a.defense, b.defense)) return r;
    if (int r = Desc(a.hp, b.hp)) return r;
    if (int r = Desc(a.recovery, b.recovery)) return r;
    if (int r = Desc(a.attack, b.attack)) return r;
    if (int r = Desc(a.speed, b.speed)) return r;
    return TieBreak(a, b);
}

int ByTeamDefault(const HeroSortData& a, const HeroSortData& b) {
    if (int r = Desc(a.quality, b.quality)) return r;
    if (int r = Desc(a.star, b.star)) return r;
    if (int r = Desc(a.level, b.level)) return r;
    // Element is the one key before the tie-break that ascends; the others put the larger value
    // first.
    if (int r = Asc(a.element, b.element)) return r;
    return TieBreak(a, b);
}

int ByDefault(const HeroSortData& a, const HeroSortData& b) {
    // A battle-team hero counts as in a team.
    const bool aTeam = a.inBattle || a.inTeam;
    const bool bTeam = b.inBattle || b.inTeam;
    // A hero only in battle and one only in a team rank alike here, so quality decides between
    // them.
    if (int r = FlagFirst(aTeam, bTeam)) return r;
    return ByTeamDefault(a, b);
}

int ByScore(const HeroSortData& a, const HeroSortData& b) {
    if (int r = Desc(a.score, b.score)) return r;
    if (int r = Desc(a.recovery, b.recovery)) return r;
    if (int r = Desc(a.defense, b.defense)) return r;
    if (int r = Desc(a.attack, b.attack)) return r;
    if (int r = Desc(a.speed, b.speed)) return r;
    if (int r = Desc(a.hp, b.hp)) return r;
    return TieBreak(a, b);
}

}  // namespace

// A new sort type needs a case here as well as in HeroSorter::GetComparisonByType, because
// HeroSorter::Compare calls the result without a null check.
KeyComparison ComparisonOf(HeroSortType type) {
    switch (type) {
        case HeroSortType::SORT_BY_ATTACK: return &ByAttack;
        case HeroSortType::SORT_BY_RECOVERY: return &ByRecovery;
        case HeroSortType::SORT_BY_DEFENSE: return &ByDefense;
        case HeroSortType::SORT_BY_DEFAULT: return &ByDefault;
        case HeroSortType::SORT_BY_TEAM_DEFAULT: return &ByTeamDefault;
        case HeroSortType::SORT_BY_SCORE: return &ByScore;
    }
    return nullptr;
}

}  // namespace game::heroSort
