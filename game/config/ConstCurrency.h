#pragma once
// Currency ids, the keys of PropCurrency.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstCurrency {
    static constexpr int32_t CURRENCY_COIN = 1;
    static constexpr int32_t CURRENCY_FRIEND_POINT = 2;
    static constexpr int32_t CURRENCY_DUST = 3;
    static constexpr int32_t CURRENCY_GOLD = 4;
    static constexpr int32_t CURRENCY_INFORMATION = 5;
    static constexpr int32_t CURRENCY_STAR_LIGHT = 6;
    static constexpr int32_t CURRENCY_PAY_COIN = 7;
};

}  // namespace game
