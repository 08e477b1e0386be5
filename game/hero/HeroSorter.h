#pragma once
// The six hero orders over any list of items that give HeroSortData (values or pointers).
// Each order walks fixed keys with fixed directions, then breaks ties on hero id ascending
// and unique id ascending, so two entries of distinct uids are never reported equal.
//
// Keys are compared by value rather than by their 32-bit difference: a difference of two
// large scores overflows and would flip the order (and break the sort's ordering contract).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/hero/HeroItemData.h"

namespace game {

enum class HeroSortType : int32_t {
    SORT_BY_ATTACK = 3,
    SORT_BY_RECOVERY = 5,
    SORT_BY_DEFENSE = 6,
    SORT_BY_DEFAULT = 7,
    SORT_BY_TEAM_DEFAULT = 8,
    SORT_BY_SCORE = 9,
};

namespace heroSort {

// < 0 when a comes first, > 0 when b does; never 0 for distinct uids.
using KeyComparison = int (*)(const HeroSortData& a, const HeroSortData& b);

// The comparison of a sort type, or null for a value outside the six.
KeyComparison ComparisonOf(HeroSortType type);

template <class T>
const HeroSortData& SortDataOf(const T& item) {
    if constexpr (requires { item->GetSortData(); })
        return item->GetSortData();
    else
        return item.GetSortData();
}

}  // namespace heroSort

template <class T>
class HeroSorter {
public:
    using Comparison = int (*)(const T& a, const T& b);

    static Comparison GetComparisonByType(HeroSortType type) {
        switch (type) {
            case HeroSortType::SORT_BY_ATTACK: return &Compare<HeroSortType::SORT_BY_ATTACK>;
            case HeroSortType::SORT_BY_RECOVERY: return &Compare<HeroSortType::SORT_BY_RECOVERY>;
            case HeroSortType::SORT_BY_DEFENSE: return &Compare<HeroSortType::SORT_BY_DEFENSE>;
            case HeroSortType::SORT_BY_DEFAULT: return &Compare<HeroSortType::SORT_BY_DEFAULT>;
            case HeroSortType::SORT_BY_TEAM_DEFAULT: return &Compare<HeroSortType::SORT_BY_TEAM_DEFAULT>;
            case HeroSortType::SORT_BY_SCORE: return &Compare<HeroSortType::SORT_BY_SCORE>;
        }
        return nullptr;
    }

    // Sorts in place; a type outside the six leaves the list as it is.
    static void SortByType(std::vector<T>& list, HeroSortType type) {
        const Comparison comparison = GetComparisonByType(type);
        if (!comparison) return;
        std::sort(list.begin(), list.end(), [comparison](const T& a, const T& b) { return comparison(a, b) < 0; });
    }

    // The first item of the order; among items the comparison ranks alike the earliest wins.
    // None for an empty list or a type outside the six.
    static std::optional<T> Top(const std::vector<T>& list, HeroSortType type) {
        const Comparison comparison = GetComparisonByType(type);
        if (list.empty() || !comparison) return std::nullopt;
        size_t best = 0;
        for (size_t i = 1; i < list.size(); ++i)
            if (comparison(list[i], list[best]) < 0) best = i;
        return list[best];
    }

private:
    template <HeroSortType type>
    static int Compare(const T& a, const T& b) {
        return heroSort::ComparisonOf(type)(heroSort::SortDataOf(a), heroSort::SortDataOf(b));
    }
};

using HeroItemSorter = HeroSorter<std::shared_ptr<HeroItemData>>;

}  // namespace game
