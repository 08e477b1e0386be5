#pragma once
// The kinds of a cost (the costType columns): a currency id or an item id follows.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstCost {
    static constexpr int32_t COST_CURRENCY = 1;
    static constexpr int32_t COST_ITEM = 2;
};

}  // namespace game
