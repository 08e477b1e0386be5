// Rules of the reward table (the record class is generated from Tables.schema).

#include "game/config/PropReward.h"

#include "game/core/StringUtils.h"

namespace game {

std::string PropReward::AmountText() const { return AmountText(minNum, maxNum); }

// The amount a preview shows: the smallest amount alone when both ends are equal, else
// "min-max" without spaces, each end in the short number form (10000 and more with a unit).
std::string PropReward::AmountText(int32_t minNum, int32_t maxNum) {
    std::string text = StringUtils::GetShowedNumber(minNum);
    if (maxNum != minNum) text += "-" + StringUtils::GetShowedNumber(maxNum);
    return text;
}

}  // namespace game
