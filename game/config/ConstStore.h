#pragma once
// Store refresh kind (PropStore.refresh), goods kinds (PropGoods.type), fixed goods ids,
// first-payment bonus states and pack purchase limits (PropStorePack.limitType).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstStore {
    static constexpr int32_t REFRESH_MONTH = 1;
    static constexpr int32_t GOODS_TYPE_PAY_COIN = 1;
    static constexpr int32_t GOODS_TYPE_MONTH_CARD = 2;
    static constexpr int32_t GOODS_TYPE_BATTLE_PASS_NORMAL = 3;
    static constexpr int32_t GOODS_TYPE_BATTLE_PASS_ADVANCE = 4;
    static constexpr int32_t GOODS_TYPE_BATTLE_PASS_ADVANCE_DIF = 5;
    static constexpr int32_t GOODS_TYPE_PACK = 6;
    static constexpr int32_t GOODS_ID_MONTH_CARD = 10001;
    static constexpr int32_t GOODS_ID_MONTH_CARD_FIRST = 10002;
    static constexpr int32_t GOODS_ID_BATTLE_PASS_NORMAL = 20001;
    static constexpr int32_t GOODS_ID_BATTLE_PASS_ADVANCE = 20002;
    static constexpr int32_t GOODS_ID_BATTLE_PASS_ADVANCE_DIF = 20003;
    static constexpr int32_t FIRST_PAY_NOT_PAY = 0;
    static constexpr int32_t FIRST_PAY_NOT_RECEIVE = 1;
    static constexpr int32_t FIRST_PAY_RECEIVED = 2;
    static constexpr int32_t PACK_LIMIT_DAILY = 1;
    static constexpr int32_t PACK_LIMIT_WEEKLY = 2;
    static constexpr int32_t PACK_LIMIT_MONTHLY = 3;
    static constexpr int32_t PACK_LIMIT_ALL_TIME = 4;
};

}  // namespace game
