/*
 * Answers what the player holds of a cost, how that cost looks and which error names its shortage.
 * Amounts come from the currency or item store, looks from RewardLogic after the cost type is
 * translated to a reward type. CanCostWithMessage joins the amount and the error code into one
 * check, and it deducts nothing.
 */
#include "game/shop/ShopCost.h"

#include "game/config/ConstCost.h"
#include "game/config/ConstError.h"
#include "game/config/ConstReward.h"
#include "game/player/RewardLogic.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/ui/MessageUtils.h"

namespace game {

int32_t ShopCost::GetCostNum(int32_t costType, int32_t costParam) {
    switch (costType) {
        case ConstCost::COST_CURRENCY: return CurrencyDataManager::Instance().GetCurrency(costParam);
        case ConstCost::COST_ITEM: return ItemDataManager::Instance().GetItemNum(costParam);
        default: return 0;
    }
}

namespace {
// The reward type that shows a cost: a currency or an item; 0 for any other cost type.
int32_t RewardTypeOf(int32_t costType) {
    if (costType == ConstCost::COST_CURRENCY) return ConstReward::REWARD_CURRENCY;
    if (costType == ConstCost::COST_ITEM) return ConstReward::REWARD_ITEM;
    return 0;
}
}  // namespace

std::string ShopCost::GetCostIcon(int32_t costType, int32_t costParam) {
    return RewardLogic::Instance().GetRewardIcon(RewardTypeOf(costType), costParam);
}
std::string ShopCost::GetCostName(int32_t costType, int32_t costParam) {
    return RewardLogic::Instance().GetRewardName(RewardTypeOf(costType), costParam);
}
int32_t ShopCost::GetCostQuality(int32_t costType, int32_t costParam) {
    return RewardLogic::Instance().GetRewardQuality(RewardTypeOf(costType), costParam);
}

int32_t ShopCost::ShortageError(int32_t costType, int32_t costParam) {
    if (costType == ConstCost::COST_ITEM) return ConstError::ERROR_ITEM_NOT_ENOUGH;
    if (costType != ConstCost::COST_CURRENCY) return 0;
    // Currencies 1 to 7 in id order.
    static constexpr int32_t kCurrencyErrors[] = {801, 802, 805, 804, 803, 806, 807};
    // The bounds keep the index below within the seven entries; an id outside them has no code.
    if (costParam < 1 || costParam > 7) return 0;
    // Ids start at 1 and the table at 0: currency 3 reads entry 2, which is 805, so the code is
    // not simply 800 plus the id.
    return kCurrencyErrors[costParam - 1];
}

bool ShopCost::CanCostWithMessage(int32_t costType, int32_t costParam, int32_t costNum) {
    // Must come before the amount check: GetCostNum gives 0 for an unknown type, so a price of 0
    // would otherwise pass as 0 >= 0.
    if (costType != ConstCost::COST_CURRENCY && costType != ConstCost::COST_ITEM) return false;
    if (GetCostNum(costType, costParam) >= costNum) return true;
    // A code of 0 shows nothing, so a shortage of currency 8 returns false silently.
    if (const int32_t code = ShortageError(costType, costParam)) MessageUtils::ShowError(code);
    return false;
}

}  // namespace game
