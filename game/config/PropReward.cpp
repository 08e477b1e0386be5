// Rules of the reward table (the record class is generated from Tables.schema).

#include "game/config/PropReward.h"

#include <fmt/format.h>

namespace game {

// The amount a preview shows: the smallest amount alone when both ends are equal, else
// "min-max" without spaces.
std::string PropReward::AmountText() const {
    if (minNum == maxNum) return fmt::format("{}", minNum);
    return fmt::format("{}-{}", minNum, maxNum);
}

}  // namespace game
