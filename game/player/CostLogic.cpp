#include "game/player/CostLogic.h"

#include "game/config/ConstCost.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/core/MessageService.h"

namespace game {

namespace {

constexpr int32_t ERROR_ITEM_SHORT = 601;

void ShowError(int32_t code) {
    if (auto* service = MessageService::Instance()) service->ShowError(code);
}

}  // namespace

int64_t CostLogic::HeldAmount(int32_t costType, int32_t costParam) {
    if (costType == ConstCost::COST_CURRENCY) return CurrencyDataManager::Instance().GetCurrency(costParam);
    if (costType == ConstCost::COST_ITEM) return ItemDataManager::Instance().GetItemNum(costParam);
    return 0;
}

int32_t CostLogic::ShortageError(int32_t costType, int32_t costParam) {
    if (costType != ConstCost::COST_CURRENCY) return ERROR_ITEM_SHORT;
    // Currency types 1 to 7 in order; the error numbers are not in currency order.
    static constexpr int32_t kByCurrency[] = {801, 802, 805, 804, 803, 806, 807};
    if (costParam >= 1 && costParam <= 7) return kByCurrency[costParam - 1];
    return ERROR_ITEM_SHORT;
}

bool CostLogic::CanCostWithMessage(int32_t costType, int32_t costParam, int32_t costNum) {
    if (HeldAmount(costType, costParam) >= costNum) return true;
    ShowError(ShortageError(costType, costParam));
    return false;
}

bool CostLogic::CanCostWithMessage(const std::vector<CostInfo>& costs) {
    struct Merged {
        int32_t type, param;
        int64_t num;
    };
    std::vector<Merged> merged;
    for (const auto& cost : costs) {
        bool found = false;
        for (auto& m : merged)
            if (m.type == cost.costType && m.param == cost.costParam) {
                m.num += cost.costNum;
                found = true;
                break;
            }
        if (!found) merged.push_back({cost.costType, cost.costParam, cost.costNum});
    }
    for (const auto& m : merged) {
        if (HeldAmount(m.type, m.param) >= m.num) continue;
        ShowError(ShortageError(m.type, m.param));
        return false;
    }
    return true;
}

}  // namespace game
