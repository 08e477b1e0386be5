#pragma once
// Counters kept in maps (integer or object keys, 32-bit values).

#include <cstdint>
#include <iterator>
#include <limits>
#include <ranges>

namespace game {

class CollectionUtils {
public:
    template <class C>
    static bool IsNullOrEmpty(const C* col) {
        return col == nullptr || std::empty(*col);
    }
    template <std::ranges::range C>
    static bool IsNullOrEmpty(const C& col) {
        return std::empty(col);
    }

    // The value of `key`, or 0 when it is missing.
    template <class Map, class K>
    static int32_t GetValue(const Map& map, const K& key) {
        auto it = map.find(key);
        return it == map.end() ? 0 : it->second;
    }

    // Adds `value` to the entry, a missing key counting as 0 (the entry is then created).
    // The sum saturates at the 32-bit range instead of wrapping.
    template <class Map, class K>
    static void IncValue(Map& map, const K& key, int32_t value) {
        auto& entry = map[key];
        entry = Saturate(static_cast<int64_t>(entry) + value);
    }

    // For a present key: subtracts `value` and removes the key when the result is below 1. A
    // missing key stays missing.
    template <class Map, class K>
    static void DecValueRemoveAt0(Map& map, const K& key, int32_t value) {
        auto it = map.find(key);
        if (it == map.end()) return;
        const int32_t left = Saturate(static_cast<int64_t>(it->second) - value);
        if (left < 1)
            map.erase(it);
        else
            it->second = left;
    }

private:
    static int32_t Saturate(int64_t v) {
        if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(v);
    }
};

}  // namespace game
