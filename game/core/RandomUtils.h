#pragma once
// Random picks. Every draw comes from the engine's one global random source, so a seeded run
// repeats.

#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class RandomUtils {
public:
    // Uniform in 0 .. n - 1; 0 when n is 0 or negative.
    static int32_t NextInt(int32_t n) { return engine::Random::Global().Range(0, n); }

    // Uniform in min .. maxInclusive when min < maxInclusive, else min.
    static int32_t RandomBetween(int32_t min, int32_t maxInclusive) {
        if (min >= maxInclusive) return min;
        return static_cast<int32_t>(engine::Random::Global().Range64(min, static_cast<int64_t>(maxInclusive) + 1));
    }

    // One element chosen with probability proportional to its weight, or null when the
    // collection is empty or every weight is 0. A negative weight counts as 0.
    template <class R, class W>
    static auto RandomByWeight(R& datas, W weightGetter) -> decltype(&*std::begin(datas)) {
        int64_t sum = 0;
        for (auto& d : datas) sum += Weight(weightGetter(d));
        if (sum <= 0) return nullptr;
        int64_t r = engine::Random::Global().Range64(0, sum);
        for (auto& d : datas) {
            const int64_t w = Weight(weightGetter(d));
            if (r < w) return &d;
            r -= w;
        }
        return nullptr;
    }

    // A uniformly chosen element, or null for an empty list.
    template <class L>
    static auto RandomFromList(L& list) -> decltype(&*std::begin(list)) {
        const auto size = static_cast<int64_t>(std::size(list));
        if (size == 0) return nullptr;
        auto it = std::begin(list);
        std::advance(it, engine::Random::Global().Range64(0, size));
        return &*it;
    }

    // Up to `count` distinct elements of a copy of `list`, in the order drawn; `list` is left
    // as it is.
    template <class T>
    static std::vector<T> RandomListFromList(const std::vector<T>& list, int32_t count) {
        std::vector<T> copy = list;
        return RandomListFromListNoCopy(copy, count);
    }

    // Up to `count` distinct elements, each removed from `list` when it is drawn.
    template <class T>
    static std::vector<T> RandomListFromListNoCopy(std::vector<T>& list, int32_t count) {
        std::vector<T> result;
        for (int32_t i = 0; i < count && !list.empty(); ++i) {
            const auto index = static_cast<size_t>(NextInt(static_cast<int32_t>(list.size())));
            result.push_back(std::move(list[index]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return result;
    }

private:
    template <class N>
    static int64_t Weight(N w) {
        const auto v = static_cast<int64_t>(w);
        return v > 0 ? v : 0;
    }
};

}  // namespace game
