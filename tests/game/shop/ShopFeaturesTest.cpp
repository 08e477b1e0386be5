// What the shop answers the main screen and the badge tree once it has registered.

#include <gtest/gtest.h>

#include "CmdActivity.pb.h"
#include "CmdBattlePass.pb.h"
#include "CmdDraw.pb.h"
#include "game/shop/ActivityDataManager.h"
#include "game/shop/ActivityLogic.h"
#include "game/shop/BattlePassDataManager.h"
#include "game/shop/DrawDataManager.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/UIBuyItem.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/ShopPort.h"
#include "tests/game/shop/ShopWindowTestSupport.h"

using namespace game;

namespace {

// Checks that the shop's data reaches the rest of the game through ShopPort and the badge tree.
// The test first reads the port with nothing loaded, then fills the draw, battle-pass, activity
// and payment managers and expects the same port to return the new values. The badge tree is built
// last, because its nodes take their state from the managers at that moment.
class ShopFeaturesTest : public shoptest::ShopWindowTest {};

TEST_F(ShopFeaturesTest, TheMainScreensPortReadsTheShopsData) {
    ASSERT_TRUE(ShopPort::IsRegistered());
    ShopPort& shop = ShopPort::Get();
    EXPECT_EQ(shop.ActivityDrawPool(), 0);
    EXPECT_EQ(shop.BattlePassId(), 0);

    Proto::CmdLoadDrawDataRspMsg draw;
    auto* state = draw.add_drawstates();
    // Here pool holds the draw type, 3 for the activity draw. The pool being served is the
    // separate id 3001, which the port returns.
    state->set_pool(3);
    draw.set_activitypoolid(3001);
    ASSERT_TRUE(Load(DrawDataManager::Instance(), CmdCode::LoadDrawData, 0, draw));
    Proto::CmdLoadBattlePassDataRspMsg pass;
    pass.set_battlepassid(1);
    pass.set_paystate(1);
    ASSERT_TRUE(Load(BattlePassDataManager::Instance(), CmdCode::LoadBattlePassData, 0, pass));
    Proto::CmdLoadActivityDataRspMsg track;
    track.add_firstloginreceive(1);
    track.set_firstlogindays(2);
    ASSERT_TRUE(Load(ActivityDataManager::Instance(), CmdCode::LoadActivityData, 0, track));
    // Set directly, without a load, since the port only has to read the field.
    PayDataManager::Instance().firstPayState = 1;

    EXPECT_EQ(shop.ActivityDrawPool(), 3001);
    EXPECT_EQ(shop.BattlePassId(), 1);
    EXPECT_TRUE(shop.BattlePassPaid());
    EXPECT_EQ(shop.FirstPayState(), 1);
    EXPECT_EQ(shop.SevenDaysReceivedCount(), 1);
    // Two login days and one reward received leave one still to take.
    EXPECT_TRUE(shop.HasUnreceiveSevenDaysReward());
    EXPECT_FALSE(shop.SevenDaysOpened());
    shop.MarkSevenDaysOpened();
    EXPECT_TRUE(ActivityLogic::Instance().sevenDaysOpened);

    // The window type has to be registered before the port is asked to open it.
    UIWindowRegistry::Instance().Register<UIBuyItem>();
    shop.ShowBuyItem(6);
    // The window loads over several frames, so the test steps up to 30 of them.
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIBuyItem>(); }, 30));

    // The badge tree holds the shop's nodes, lit from the data at its build.
    RedDotRoot::Instance().Init();
    for (const char* path : {"Home/SevenDays", "Home/FirstPay", "Home/BattlePass/BattlePassReward", "Store/Pack",
                             "Store/MonthCard", "Home/Draw/DrawNormal", "Home/QuestList/AchievementTask"})
        EXPECT_NE(dynamic_cast<RedDotLeafNode*>(RedDotRoot::Instance().Path(path)), nullptr) << path;
    // Lit by the one login reward not yet received. The first-pay badge below is lit by state 1.
    EXPECT_TRUE(RedDotRoot::Instance().Path("Home/SevenDays")->GetRedDotState());
    EXPECT_TRUE(RedDotRoot::Instance().Path("Home/FirstPay")->GetRedDotState());
    // The tree is a singleton, so its nodes would otherwise outlast this test.
    RedDotRoot::Instance().Clear();
}

}  // namespace
