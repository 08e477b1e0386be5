#pragma once
// The payment state of the account: paid goods bought before (they decide the first-purchase
// bonus), the month card's end and its last daily reward, whether the server has payment open,
// and the first-pay reward state. Loaded at the join (command 2700) and after a reconnection;
// changed by completed orders (PayLogic), the month-card reward and the first-pay claim.
// Also the two payment badges.

#include <cstdint>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/ui/RedDotNode.h"

namespace game {

class PayDataManager : public BaseDataManager<PayDataManager> {
public:
    engine::Task<bool> LoadData() override;
    // LoadData, then OnPayChanged when it succeeded.
    engine::Task<bool> ReloadData() override;
    // Logout: every field back to its never-loaded value, so nothing of this account (a month
    // card, a waiting first-pay reward) shows for the next before its own load; the payment
    // logic's session ends with it (PayLogic::EndSession).
    void ClearData() override;

    bool HasPayedGoods(int32_t goodsId) const;

    std::vector<int32_t> payedGoods;
    int64_t monthCardExpireTime = 0;          // ms since 1970 UTC; 0: never bought
    int64_t lastTakeMonthCardRewardTime = 0;  // ms since 1970 UTC
    bool payOpen = false;
    int32_t firstPayState = 0;  // ConstStore FIRST_PAY_*

private:
    uint64_t generation = 0;  // moves on at logout: a load reply of the old account is dropped
};

// "Store/MonthCard": the month card is open and today's reward (game day) is not taken.
class MonthCardRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

// "Home/FirstPay": the first-pay reward waits.
class FirstPayRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
