#pragma once
// Task cycles (PropBattlePassTask.cycle), the purchase state of the pass, task states, and
// the price of one bought level in CURRENCY_COIN.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstBattlePass {
    static constexpr int32_t CYCLE_DAILY = 1;
    static constexpr int32_t CYCLE_WEEKLY = 2;
    static constexpr int32_t CYCLE_PERIOD = 3;
    static constexpr int32_t PAY_STATE_NORMAL = 0;
    static constexpr int32_t PAY_STATE_PAY = 1;
    static constexpr int32_t PAY_STATE_PAY_ADV = 2;
    static constexpr int32_t TASK_STATE_NEW = 0;
    static constexpr int32_t TASK_STATE_COMPLETE = 1;
    static constexpr int32_t LEVEL_PRICE = 150;
};

}  // namespace game
