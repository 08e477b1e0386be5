#include "game/shop/ShopFeatures.h"

#include <memory>

#include "game/config/ConstBattlePass.h"
#include "game/shop/AchievementDataManager.h"
#include "game/shop/ActivityDataManager.h"
#include "game/shop/ActivityLogic.h"
#include "game/shop/BattlePassDataManager.h"
#include "game/shop/DrawDataManager.h"
#include "game/session/SessionFeaturePort.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/PayLogic.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/StoreLogic.h"
#include "game/shop/UIStore.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIFeaturePort.h"

namespace game {

namespace {
template <class T, class... A>
RedDotRoot::Factory Make(A... args) {
    return [args...] { return std::make_unique<T>(args...); };
}
}  // namespace

void RegisterShopFeatures() {
    RegisterShopComponents();
    auto& shop = UIFeaturePort::Instance().shop;
    shop.activityDrawPool = [] { return DrawDataManager::Instance().ActivityPool(); };
    shop.battlePassId = [] { return BattlePassDataManager::Instance().battlePassId; };
    shop.battlePassPaid = [] { return BattlePassDataManager::Instance().payState != ConstBattlePass::PAY_STATE_NORMAL; };
    shop.firstPayState = [] { return PayDataManager::Instance().firstPayState; };
    shop.sevenDaysReceivedCount = [] { return ActivityDataManager::Instance().ReceivedCount(); };
    shop.sevenDaysOpened = [] { return ActivityLogic::Instance().sevenDaysOpened; };
    shop.markSevenDaysOpened = [] { ActivityLogic::Instance().sevenDaysOpened = true; };
    shop.hasUnreceiveSevenDaysReward = [] { return ActivityLogic::Instance().HasUnreceiveSevenDaysReward(); };
    shop.showBuyItem = [](int32_t storeItemId) { StoreLogic::Instance().ShowBuyItem(storeItemId); };
    shop.changeStoreMain = [](IUIView& window, int32_t tab) {
        if (auto* store = dynamic_cast<UIStore*>(&window)) store->ChangeStoreMain(tab);
    };
    shop.changeStore = [](IUIView& window, int32_t storeId) {
        if (auto* store = dynamic_cast<UIStore*>(&window)) store->ChangeStore(storeId);
    };

    auto& pay = SessionFeaturePort::Instance().pay;
    pay.payOpen = [] { return PayDataManager::Instance().payOpen; };
    pay.orderPay = [](int32_t goodsId) { return PayLogic::Instance().OrderPay(goodsId); };
    pay.checkOrder = [](const std::string& orderNo) { PayLogic::Instance().CheckOrder(orderNo); };
#if GAME_DEVELOPMENT_BUILD
    pay.virtualPay = [](int32_t goodsId) { PayLogic::Instance().VirtualPay(goodsId); };
#endif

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
