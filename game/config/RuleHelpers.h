#pragma once
// Helpers shared by the table rules. Table values come from outside the program, so a
// result that does not fit a 32-bit integer saturates instead of overflowing (NaN gives 0).

#include <cmath>
#include <iterator>
#include <type_traits>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Random.h"

namespace game {

inline int32_t SaturatingInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

inline int32_t SaturatingInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

inline int32_t CeilToInt32(double v) { return SaturatingInt32(std::ceil(v)); }
inline int32_t FloorToInt32(double v) { return SaturatingInt32(std::floor(v)); }

// One of `items`, drawn with probability proportional to its weight, over a draw range of
// at least `minRange` (a sum below it leaves the rest of the range to "nothing"). Weights of
// 0 or less never draw. `weightOf(item)` answers the weight.
template <class Items, class WeightOf>
auto PickByWeight(const Items& items, WeightOf weightOf, int64_t minRange, engine::Random& random)
    -> std::optional<std::decay_t<decltype(*std::begin(items))>> {
    int64_t sum = 0;
    for (const auto& item : items) {
        int64_t w = weightOf(item);
        if (w > 0) sum += w;
    }
    if (sum <= 0) return std::nullopt;
    int64_t r = random.Range64(0, sum > minRange ? sum : minRange);
    for (const auto& item : items) {
        int64_t w = weightOf(item);
        if (w <= 0) continue;
        if (r < w) return item;
        r -= w;
    }
    return std::nullopt;
}

// The `name` of the row of `id`, or the empty text when the table has no such row.
template <class Row>
std::string NameOf(int32_t id) {
    const Row* row = Row::Get(id);
    return row ? row->name : std::string();
}

}  // namespace game
