/*
 * Answers whether a price can be paid and how a cost looks, by mapping the cost kind to the store
 * that holds it or to the matching reward type. The list checks merge their entries first and then
 * put each merged cost through the single-cost check, which reads the owned amount with
 * GetCostNum. The display getters hand the mapped type to RewardLogic, so a cost is shown like a
 * reward of the same resource. Nothing is spent or stored here.
 */
#include "game/player/CostLogic.h"

#include <algorithm>

#include "game/config/ConstCost.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstError.h"
#include "game/config/ConstReward.h"
#include "game/config/RuleHelpers.h"
#include "game/core/MessageService.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardLogic.h"

namespace game {

namespace {

// The reward type that shows the same resource: a currency or an item; 0 for another kind.
int32_t RewardTypeOf(int32_t costType) {
    // The 0 marks an unsupported kind; CanCost and the display getters test for it before they go
    // further.
    switch (costType) {
        case ConstCost::COST_CURRENCY: return ConstReward::REWARD_CURRENCY;
        case ConstCost::COST_ITEM: return ConstReward::REWARD_ITEM;
        default: return 0;
    }
}

}  // namespace

int32_t CostLogic::GetCostNum(int32_t costType, int32_t costParam) const {
    switch (costType) {
        case ConstCost::COST_CURRENCY: return CurrencyDataManager::Instance().GetCurrency(costParam);
        case ConstCost::COST_ITEM: return ItemDataManager::Instance().GetItemNum(costParam);
        default: return 0;
    }
}

bool CostLogic::CanCost(int32_t costType, int32_t costParam, int32_t costNum) const {
    // The kind is tested first because GetCostNum gives 0 for an unknown kind, and a quantity of 0
    // would then pass as 0 >= 0.
    if (RewardTypeOf(costType) == 0) return false;
    // Owning exactly the price is enough: 100 owned pays 100, 99 does not.
    return GetCostNum(costType, costParam) >= costNum;
}

int32_t CostLogic::ShortageError(int32_t costType, int32_t costParam) {
    // Every item id shares one code; the id picks the code only for currencies.
    if (costType == ConstCost::COST_ITEM) return ConstError::ERROR_ITEM_NOT_ENOUGH;
    if (costType != ConstCost::COST_CURRENCY) return 0;
    // The codes follow the constants' own numbering, not the currency order.
    switch (costParam) {
        case ConstCurrency::CURRENCY_COIN: return ConstError::ERROR_CURRENCY_COIN_NOT_ENOUGH;
        case ConstCurrency::CURRENCY_FRIEND_POINT: return ConstError::ERROR_CURRENCY_FRIEND_POINT_NOT_ENOUGH;
        case ConstCurrency::CURRENCY_DUST: return ConstError::ERROR_CURRENCY_DUST_NOT_ENOUGH;
        case ConstCurrency::CURRENCY_GOLD: return ConstError::ERROR_CURRENCY_GOLD_NOT_ENOUGH;
        case ConstCurrency::CURRENCY_INFORMATION: return ConstError::ERROR_CURRENCY_INFORMATION_NOT_ENOUGH;
        case ConstCurrency::CURRENCY_STAR_LIGHT: return ConstError::ERROR_CURRENCY_STAR_LIGHT_NOT_ENOUGH;
        case ConstCurrency::CURRENCY_PAY_COIN: return ConstError::ERROR_CURRENCY_PAY_COIN_NOT_ENOUGH;
        default: return 0;
    }
}

bool CostLogic::CanCostWithMessage(int32_t costType, int32_t costParam, int32_t costNum) const {
    if (CanCost(costType, costParam, costNum)) return true;
    // A cost without a code, or a missing message service, only leaves out the message; the answer
    // is still false.
    if (const int32_t error = ShortageError(costType, costParam); error != 0)
        if (auto* messages = MessageService::Instance()) messages->ShowError(error);
    return false;
}

// For example, as (kind, id, quantity), the list (1,1,100), (2,5,3), (1,1,50) becomes (1,1,150),
// (2,5,3). The search is linear over the entries merged so far, which keeps the order of first
// occurrence.
std::vector<CostInfo> CostLogic::MergeCosts(const std::vector<CostInfo>& costs) const {
    std::vector<CostInfo> merged;
    for (const CostInfo& cost : costs) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const CostInfo& m) {
            // Both fields must match, since currency ids and item ids overlap: (1,5) and (2,5) are
            // different resources.
            return m.costType == cost.costType && m.costParam == cost.costParam;
        });
        if (same == merged.end()) {
            merged.push_back(cost);
            continue;
        }
        // Table quantities are added without wrapping: a total past the range stays unaffordable.
        same->costNum = SaturatingInt32(int64_t{same->costNum} + int64_t{cost.costNum});
    }
    return merged;
}

bool CostLogic::CanCost(const std::vector<CostInfo>& costs) const {
    // With 120 coins owned, entries of 100 and 50 would each pass alone; merged to 150 they fail.
    const auto merged = MergeCosts(costs);
    return std::all_of(merged.begin(), merged.end(),
                       [this](const CostInfo& c) { return CanCost(c.costType, c.costParam, c.costNum); });
}

bool CostLogic::CanCostWithMessage(const std::vector<CostInfo>& costs) const {
    const auto merged = MergeCosts(costs);
    // The message is shown from inside the predicate, so testing every cost instead of stopping at
    // the first false would show one message per short resource.
    return std::all_of(merged.begin(), merged.end(),
                       [this](const CostInfo& c) { return CanCostWithMessage(c.costType, c.costParam, c.costNum); });
}

std::string CostLogic::GetCostIcon(int32_t costType, int32_t costParam) const {
    // Only the kind is translated; costParam is passed on unchanged as the reward's id.
    const int32_t rewardType = RewardTypeOf(costType);
    return rewardType ? RewardLogic::Instance().GetRewardIcon(rewardType, costParam) : std::string();
}

std::string CostLogic::GetCostName(int32_t costType, int32_t costParam) const {
    const int32_t rewardType = RewardTypeOf(costType);
    return rewardType ? RewardLogic::Instance().GetRewardName(rewardType, costParam) : std::string();
}

int32_t CostLogic::GetCostQuality(int32_t costType, int32_t costParam) const {
    const int32_t rewardType = RewardTypeOf(costType);
    return rewardType ? RewardLogic::Instance().GetRewardQuality(rewardType, costParam) : 1;
}

}  // namespace game
