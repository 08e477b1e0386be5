/*
 * Connects the shop to the rest of the game through two ports and a set of badge nodes. Shop and
 * Payment hold no state of their own: each call is forwarded to the data manager, logic class or
 * window that owns the answer, so it reflects the moment of the call. RegisterShopFeatures
 * registers the components first, then both ports, then one factory per badge path.
 */
#include "game/shop/ShopFeatures.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/config/ConstBattlePass.h"
#include "game/shop/AchievementDataManager.h"
#include "game/shop/ActivityDataManager.h"
#include "game/shop/ActivityLogic.h"
#include "game/shop/BattlePassDataManager.h"
#include "game/shop/DrawDataManager.h"
#include "game/session/PaymentPort.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/PayLogic.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/StoreLogic.h"
#include "game/shop/UIStore.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/ShopPort.h"

namespace game {

namespace {
// Wraps a node type and its constructor arguments in a factory. The arguments are captured by
// value because the factory outlives this call, and each run of it builds a new node.
template <class T, class... A>
RedDotRoot::Factory Make(A... args) {
    return [args...] { return std::make_unique<T>(args...); };
}

// What the main screen, the resource bar and the jumps read and open of the shop.
class Shop : public ShopPort {
public:
    int32_t ActivityDrawPool() override { return DrawDataManager::Instance().ActivityPool(); }
    int32_t BattlePassId() override { return BattlePassDataManager::Instance().battlePassId; }
    bool BattlePassPaid() override {
        // Any state other than PAY_STATE_NORMAL counts as paid, so a newly added state would too.
        return BattlePassDataManager::Instance().payState != ConstBattlePass::PAY_STATE_NORMAL;
    }
    int32_t FirstPayState() override { return PayDataManager::Instance().firstPayState; }
    int32_t SevenDaysReceivedCount() override { return ActivityDataManager::Instance().ReceivedCount(); }
    // The flag lives in ActivityLogic, not in this port, so this getter and MarkSevenDaysOpened
    // see the same value as code that uses ActivityLogic directly.
    bool SevenDaysOpened() override { return ActivityLogic::Instance().sevenDaysOpened; }
    void MarkSevenDaysOpened() override { ActivityLogic::Instance().sevenDaysOpened = true; }
    bool HasUnreceiveSevenDaysReward() override { return ActivityLogic::Instance().HasUnreceiveSevenDaysReward(); }
    void ShowBuyItem(int32_t storeItemId) override { StoreLogic::Instance().ShowBuyItem(storeItemId); }
    void ChangeStoreMain(IUIView& window, int32_t tab) override {
        // The caller knows only the window interface. The cast finds out whether the window is the
        // store, and any other window is left alone without a message.
        if (auto* store = dynamic_cast<UIStore*>(&window)) store->ChangeStoreMain(tab);
    }
    void ChangeStore(IUIView& window, int32_t storeId) override {
        if (auto* store = dynamic_cast<UIStore*>(&window)) store->ChangeStore(storeId);
    }
};

// The payment steps of the SDK bridge. The development payment exists only in development
// builds; elsewhere it answers as the build without a shop does.
class Payment : public PaymentPort {
public:
    bool PayOpen() override { return PayDataManager::Instance().payOpen; }
    engine::Task<std::optional<std::string>> OrderPay(int32_t goodsId) override {
        // The task is handed on unawaited; the caller awaits it and gets the order number, or none
        // when the server refused.
        return PayLogic::Instance().OrderPay(goodsId);
    }
    void CheckOrder(const std::string& orderNo) override { PayLogic::Instance().CheckOrder(orderNo); }
    void VirtualPay(int32_t goodsId) override {
#if GAME_DEVELOPMENT_BUILD
        // PayLogic declares VirtualPay only under this same build flag, so the call has to stay
        // inside the conditional or other builds will not compile.
        PayLogic::Instance().VirtualPay(goodsId);
#else
        NullPaymentPort().VirtualPay(goodsId);
#endif
    }
};
}  // namespace

void RegisterShopFeatures() {
    RegisterShopComponents();
    ShopPort::Register(std::make_shared<Shop>());
    PaymentPort::Register(std::make_shared<Payment>());

    auto& tree = RedDotRoot::Instance();
    tree.RegisterNode("Home/Draw/DrawNormal", Make<DrawNormalRedDotNode>());
    tree.RegisterNode("Home/QuestList/AchievementTask", Make<AchievementTaskRedDotNode>());
    tree.RegisterNode("Home/BattlePass/BattlePassReward", Make<BattlePassRewardRedDotNode>());
    tree.RegisterNode("Home/BattlePass/BattlePassTask/BattlePassTaskDaily",
                      Make<BattlePassTaskRedDotNode>(ConstBattlePass::CYCLE_DAILY));
    tree.RegisterNode("Home/BattlePass/BattlePassTask/BattlePassTaskWeekly",
                      Make<BattlePassTaskRedDotNode>(ConstBattlePass::CYCLE_WEEKLY));
    tree.RegisterNode("Home/BattlePass/BattlePassTask/BattlePassTaskPeriod",
                      Make<BattlePassTaskRedDotNode>(ConstBattlePass::CYCLE_PERIOD));
    tree.RegisterNode("Home/FirstPay", Make<FirstPayRedDotNode>());
    tree.RegisterNode("Home/SevenDays", Make<SevenDaysRedDotNode>());
    tree.RegisterNode("Store/MonthCard", Make<MonthCardRedDotNode>());
    tree.RegisterNode("Store/Pack", Make<PackRedDotNode>());
}

}  // namespace game
