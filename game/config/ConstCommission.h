#pragma once
// Commission kinds (PropCommission.type), progress kinds, challenge kinds and the states of
// a player's commission.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstCommission {
    static constexpr int32_t COMMISSION_TYPE_PLOT = 1;
    static constexpr int32_t COMMISSION_TYPE_CHALLENGE = 2;
    static constexpr int32_t PROGRESS_TYPE_FORWARD = 1;
    static constexpr int32_t PROGRESS_TYPE_LOOP = 2;
    static constexpr int32_t PROGRESS_TYPE_RANDOM = 3;
    static constexpr int32_t COMMISSION_CHALLENGE_BOARD = 1;
    static constexpr int32_t COMMISSION_CHALLENGE_BATTLE = 2;
    static constexpr int32_t COMMISSION_STATE_NEW = 1;
    static constexpr int32_t COMMISSION_STATE_RECEIVED = 2;
    static constexpr int32_t COMMISSION_STATE_COMPLETED = 3;
};

}  // namespace game
