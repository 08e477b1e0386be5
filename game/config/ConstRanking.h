#pragma once
// The two leaderboards.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstRanking {
    static constexpr int32_t RANKING_TRIAL = 1;
    static constexpr int32_t RANKING_CHALLENGE = 2;
};

}  // namespace game
