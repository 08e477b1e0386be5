// The shop, the reward tracks and the home base of the veteran account against the sandbox's
// rules, through the whole client over TCP, pressing what is drawn: what the player sees
// changes as the rules say, and a fresh load says the same.

#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ScopeExit.h"
#include "engine/scene/GameObject.h"
#include "game/core/Game.h"
#include "game/core/GameConfig.h"
#include "game/core/TimeUtils.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/UIBuildingLevelUp.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandControl.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/config/PropPlayerLevel.h"
#include "game/player/ItemDataManager.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/ActivityDataManager.h"
#include "game/shop/BattlePassDataManager.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/UIBattlePass.h"
#include "game/shop/UIBuyItem.h"
#include "game/shop/UIBuyPack.h"
#include "game/shop/UISevenDays.h"
#include "game/shop/UIStore.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIMessage.h"
#include "tests/game/e2e/SandboxTest.h"

namespace {

namespace CmdCode = game::CmdCode;
using testing::ElementsAre;
using testing::HasSubstr;

// 2026-01-01 04:00 UTC: the game day after the one the test's clock starts in.
constexpr int64_t kNextDayMs = 1767240000000;

class SandboxShopTest : public e2e::SandboxTest {
protected:
    SandboxShopTest() = default;
    explicit SandboxShopTest(const std::function<void(nlohmann::json&)>& edit) : SandboxTest("account.json", edit) {}

    // The home base from the main screen, once the picture of the building at `pos` is drawn
    // and what the scene asked on opening is answered; null (and the test fails) otherwise.
    game::Wonderland* OpenHomeBase(int32_t pos) {
        auto* main = ViewOf<game::UIMain>();
        if (!main || !Press(*main->buttonWonderland)) return nullptr;
        return UntilTheHomeBaseShows(pos) ? game::Game::Instance().Get<game::Wonderland>() : nullptr;
    }
    game::CurrencyDataManager& Currency() { return game::CurrencyDataManager::Instance(); }
    int64_t ItemNum(int32_t item) { return game::ItemDataManager::Instance().GetItemNum(item); }

    // The store from the main screen, on its main tab `tab` (0 month card, 1 exchange, 2 packs, 3 charge).
    game::UIStoreCtrl* OpenStore(int tab) {
        auto* main = ViewOf<game::UIMain>();
        if (!main) return nullptr;
        if (!Press(main->buttonStore)) return nullptr;
        auto* store = UntilShown<game::UIStore>();
        if (!store) return nullptr;
        if (!Press(store->tabMainGroup->stateButtons[static_cast<size_t>(tab)].Get())) return nullptr;
        return ViewOf<game::UIStore>();
    }
    template <class Cell, class List, class Match>
    static Cell* CellOf(const List& list, Match match) {
        for (auto* shown : list.VisibleCells())
            if (auto* cell = dynamic_cast<Cell*>(shown); cell && match(*cell)) return cell;
        return nullptr;
    }
    game::StorePackCell* PackCell(game::UIStoreCtrl& store, int32_t packId) {
        return CellOf<game::StorePackCell>(*store.packList_Pack,
                                           [packId](const game::StorePackCell& c) { return c.storePack.packId == packId; });
    }
};

TEST_F(SandboxShopTest, AStoreBuyChangesTheHeldCountAndTheGoldAndTheNextLoadAgrees) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_EQ(Currency().gold, 56000);
    auto* store = OpenStore(1);
    ASSERT_NE(store, nullptr);
    auto* cell = CellOf<game::StoreItemCell>(*store->storeItemList,
                                             [](const game::StoreItemCell& c) { return c.item.storeItemId == 1; });
    ASSERT_NE(cell, nullptr) << "鉴定符 of the general store";
    EXPECT_EQ(cell->textRemainNum->Text(), "剩余4次");
    ASSERT_TRUE(Press(cell->button.Get()));
    auto* buy = UntilShown<game::UIBuyItem>();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->textHasNum->Text(), "拥有：4");
    ASSERT_TRUE(Press(buy->buttonOK));

    const auto shown = CloseRewards().rewards;
    EXPECT_THAT(shown, ElementsAre(Reward{4, 15, 1}));
    EXPECT_EQ(Currency().gold, 54000);
    EXPECT_EQ(ItemNum(15), 5);
    cell = CellOf<game::StoreItemCell>(*ViewOf<game::UIStore>()->storeItemList,
                                       [](const game::StoreItemCell& c) { return c.item.storeItemId == 1; });
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textRemainNum->Text(), "剩余3次");
    ASSERT_TRUE(Press(cell->button.Get()));
    buy = UntilShown<game::UIBuyItem>();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->textHasNum->Text(), "拥有：5");
    ASSERT_TRUE(Press(buy->buttonClose));

    // A fresh load of each says the same.
    ASSERT_TRUE(LoadAgain(game::CurrencyDataManager::Instance().LoadData()));
    ASSERT_TRUE(LoadAgain(game::ItemDataManager::Instance().LoadData()));
    ASSERT_TRUE(LoadAgain(game::StoreDataManager::Instance().LoadData()));
    EXPECT_EQ(Currency().gold, 54000);
    EXPECT_EQ(ItemNum(15), 5);
    EXPECT_EQ(game::StoreDataManager::Instance().FindStore(1)->BuyNum(1), 2);
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
}

TEST_F(SandboxShopTest, TheFreeDailyPackIsTakenOnceThenWaitsForItsRefresh) {
    ASSERT_TRUE(BootToMainScreen());
    auto* store = OpenStore(2);
    ASSERT_NE(store, nullptr);
    auto* cell = PackCell(*store, 1);
    ASSERT_NE(cell, nullptr) << "每日免费礼包";
    EXPECT_FALSE(cell->cover->GetGameObject().ActiveSelf());
    EXPECT_EQ(cell->textCostNum2->Text(), "免费");
    ASSERT_TRUE(Press(cell->button.Get()));
    auto* pack = UntilShown<game::UIBuyPack>();
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(Press(pack->buttonOK));
    EXPECT_THAT(CloseRewards().rewards, ElementsAre(Reward{3, 4, 5000}));
    EXPECT_EQ(Currency().gold, 61000);

    // Sold out until 04:00, which its cell counts down to.
    cell = PackCell(*ViewOf<game::UIStore>(), 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->cover->GetGameObject().ActiveInHierarchy());
    EXPECT_THAT(cell->textRemainNum->Text(), HasSubstr("后刷新"));
    EXPECT_THAT(cell->textRemainNum->Text(), HasSubstr("03:5")) << "the time left until 04:00";
    // A press on the covered cell opens nothing and asks for nothing.
    client.ui.Touch(testsupport::UiDriver::Centre(cell->GetGameObject()));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ViewOf<game::UIBuyPack>(), nullptr);
    EXPECT_EQ(Count(CmdCode::BuyStorePack), 1);
    ASSERT_TRUE(LoadAgain(game::StoreDataManager::Instance().LoadData()));
    EXPECT_EQ(game::StoreDataManager::Instance().FindStorePack(1)->buyNum, 1);

    // At 04:00 the client takes the new day's counts, and the pack is free again.
    // (The client counts game days by the server time of its heartbeats, as its ten-second
    // check sees it: a beat and a check before the new day, then one after it, which the
    // jump of the clock brings at once.)
    PassTime(41000);
    ASSERT_NE(game::TimeUtils::serverTime, 0);
    const int loads = Count(CmdCode::LoadStoreData);
    host.Clock().SetUtcMs(kNextDayMs + 60000);
    PassTime(41000);
    ASSERT_TRUE(Until([&] { return Count(CmdCode::LoadStoreData) > loads && PackCell(*ViewOf<game::UIStore>(), 1) &&
                                   !PackCell(*ViewOf<game::UIStore>(), 1)->cover->GetGameObject().ActiveSelf(); },
                      60000));
    ASSERT_TRUE(Press(PackCell(*ViewOf<game::UIStore>(), 1)->button.Get()));
    pack = UntilShown<game::UIBuyPack>();
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(Press(pack->buttonOK));
    EXPECT_THAT(CloseRewards().rewards, ElementsAre(Reward{3, 4, 5000}));
    EXPECT_EQ(Currency().gold, 66000);
}

TEST_F(SandboxShopTest, TheThirdDaysLoginRewardRaisesTheCoinOnce) {
    ASSERT_TRUE(Boot(MainScreenLoaded));
    auto* track = UntilShown<game::UISevenDays>(2000);
    ASSERT_NE(track, nullptr) << "day 3's reward waits";
    ASSERT_EQ(Currency().coin, 1200);
    auto* day3 = track->days[2];
    EXPECT_EQ(day3->state->CurrentState(), 1) << "reached, not taken";
    ASSERT_TRUE(Press(day3->buttonReceive));
    EXPECT_THAT(CloseRewards().rewards, ElementsAre(Reward{3, 1, 50}));
    EXPECT_EQ(Currency().coin, 1250);
    track = ViewOf<game::UISevenDays>();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->days[2]->state->CurrentState(), 2) << "taken";
    EXPECT_EQ(track->days[3]->state->CurrentState(), 0) << "day 4 is not reached";

    // Taken it stays, in the next load too, and nothing more is asked for it.
    ASSERT_TRUE(LoadAgain(game::ActivityDataManager::Instance().LoadData()));
    EXPECT_TRUE(game::ActivityDataManager::Instance().IsReceived(3));
    EXPECT_EQ(Count(CmdCode::ReceiveFirstLoginReward), 1);
    ASSERT_TRUE(LoadAgain(game::CurrencyDataManager::Instance().LoadData()));
    EXPECT_EQ(Currency().coin, 1250);
}

TEST_F(SandboxShopTest, AVirtualPaymentGrantsItsGoodsOnce) {
    game::GameConfig::enableVirtualRecharge = true;
    engine::ScopeExit off{[] { game::GameConfig::enableVirtualRecharge = false; }};
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_EQ(Currency().payCoin, 360);
    auto* store = OpenStore(3);
    ASSERT_NE(store, nullptr);
    auto* goods = CellOf<game::ChargeGoodsCell>(*store->goodsList_Charge, [](const auto& c) { return c.Index == 0; });
    ASSERT_NE(goods, nullptr) << "60子玉";
    ASSERT_TRUE(Press(goods->button.Get()));
    auto* confirm = UntilShown<game::UIConfirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->textContent->Text(), "确认模拟支付6元？");
    ASSERT_TRUE(Press(confirm->buttonOK));

    auto* done = UntilShown<game::UIMessage>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->textContent->Text(), "获得60子玉");
    EXPECT_EQ(Currency().payCoin, 420);
    EXPECT_EQ(Count(CmdCode::OrderPay), 1);
    ASSERT_EQ(Requests(CmdCode::ExecuteDebugCmd).size(), 1u) << "the payment line";
    ASSERT_TRUE(Press(done->buttonClose));

    // The completion ended the order's poll; nothing more comes of the order.
    PassTime(11000);
    EXPECT_EQ(Currency().payCoin, 420);
    EXPECT_EQ(ViewOf<game::UIMessage>(), nullptr) << "the completion is shown once";
    ASSERT_TRUE(LoadAgain(game::CurrencyDataManager::Instance().LoadData()));
    EXPECT_EQ(Currency().payCoin, 420);
    EXPECT_EQ(Currency().coin, 1200) << "goods bought before: no bonus";
}

TEST_F(SandboxShopTest, ABattlePassClaimTakesTheReachedLevelsRewards) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonBattlePass));
    auto* pass = UntilShown<game::UIBattlePass>();
    ASSERT_NE(pass, nullptr);
    auto level = [this](int32_t shown) {
        return CellOf<game::BattlePassRewardCell>(*ViewOf<game::UIBattlePass>()->battlePassRewardGridView,
                                                  [shown](const auto& c) { return c.rewardInfo->shownLevel == shown; });
    };
    ASSERT_NE(level(2), nullptr);
    ASSERT_NE(level(3), nullptr);
    game::BattlePassRewardIcon* free2 = level(2)->rewardInfo->rewardIconNormal;
    EXPECT_EQ(free2->shownState, 2) << "reached, not taken";
    ASSERT_TRUE(Press(free2->buttonTake));
    int32_t gold = 0;
    for (const auto& [type, param, num] : CloseRewards().rewards) gold += type == 3 && param == 4 ? num : 0;
    EXPECT_EQ(gold, 2500) << "levels 2 and 3: 1000 and 1500";
    EXPECT_EQ(Currency().gold, 58500);
    EXPECT_EQ(level(2)->rewardInfo->rewardIconNormal->shownState, 3);
    EXPECT_EQ(level(3)->rewardInfo->rewardIconNormal->shownState, 3);
    EXPECT_EQ(game::BattlePassDataManager::Instance().receiveLevel, 3);
    ASSERT_TRUE(LoadAgain(game::BattlePassDataManager::Instance().LoadData()));
    EXPECT_EQ(game::BattlePassDataManager::Instance().receiveLevel, 3);
}

TEST_F(SandboxShopTest, ABuildingLevelledUpTakesItsCostAndMakesTheNextLevelsGold) {
    ASSERT_TRUE(BootToMainScreen());
    game::Wonderland* scene = OpenHomeBase(1);
    ASSERT_NE(scene, nullptr);
    game::BuildingIcon* workshop = scene->GetBuildingIcon(1);
    // Two hours of the workshop's gold wait: the first press collects them.
    ASSERT_TRUE(workshop->canGetReward);
    ASSERT_TRUE(client.ui.PressInWorld(*workshop->imageObject));
    ASSERT_TRUE(Settle());
    EXPECT_THAT(CloseRewards().rewards, ElementsAre(Reward{3, 4, 100}));
    EXPECT_EQ(Currency().gold, 56100);

    // The next press opens its menu; its level-up shows this level's and the next's gold.
    ASSERT_TRUE(OpenTheBuildingMenu(*workshop));
    ASSERT_TRUE(Press(ViewOf<game::UIWonderland>()->buttonLevelUp));
    auto* window = UntilShown<game::UIBuildingLevelUp>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->textLevel->Text(), "当前：1级");
    EXPECT_EQ(window->currentRewardNum->Text(), "50/小时");
    EXPECT_EQ(window->nextRewardNum2->Text(), "80/小时");
    ASSERT_EQ(ItemNum(16), 6);
    ASSERT_TRUE(Press(window->buttonLevelUp));
    ASSERT_TRUE(window->popup->ActiveInHierarchy());
    ASSERT_TRUE(Press(window->buttonConfirm));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIBuildingLevelUp>() == nullptr; }));
    EXPECT_EQ(game::WonderlandDataManager::Instance().GetBuilding(1)->level, 2);
    EXPECT_EQ(ItemNum(16), 4) << "two refining stones";
    EXPECT_EQ(workshop->textLevel->text, "二级");

    // Two hours on, the workshop has made level 2's 80 an hour.
    ASSERT_TRUE(LoadAgain(game::WonderlandDataManager::Instance().LoadData()));
    EXPECT_EQ(game::WonderlandDataManager::Instance().GetBuilding(1)->level, 2);
    host.Clock().SetUtcMs(host.Clock().UtcNowMs() + 2 * 3'600'000 + 60000);
    ASSERT_TRUE(Until([&] { return workshop && workshop->canGetReward; }));
    // The level-up's show dims the home base around the building: a press on the dimmed
    // ground ends it, and the building's own press collects.
    engine::GameObject* dim = FindShown(scene->GetGameObject(), "dim");
    ASSERT_NE(dim, nullptr);
    ASSERT_TRUE(client.ui.PressInWorld(*dim));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Until([&] { return !scene->Control()->viewMoving; }));
    ASSERT_TRUE(client.ui.PressInWorld(*workshop->imageObject));
    ASSERT_TRUE(Settle());
    EXPECT_THAT(CloseRewards().rewards, ElementsAre(Reward{3, 4, 160}));
    EXPECT_EQ(Currency().gold, 56260);
}

// The general store built from nothing: its panel says when its first collect comes, an hour
// after the building; the collect shows on the building then, and its press takes the hour's
// player experience (514 an hour: one every 7 seconds).
class HomeBaseCollectTest : public SandboxShopTest {
protected:
    HomeBaseCollectTest()
        : SandboxShopTest([](nlohmann::json& account) {
              auto& home = account["replies"]["LoadWonderlandData"];
              for (auto& building : home["buildings"])
                  if (building["pos"] == 2) building = {{"pos", 2}, {"buildingId", 2}, {"level", 0}, {"appearance", 201}};
              home.erase("shops");
          }) {}

    // (level, experience) after `gained` more, by the player level table.
    static std::pair<int32_t, int32_t> After(int32_t level, int32_t exp, int32_t gained) {
        exp += gained;
        for (const game::PropPlayerLevel* row = game::PropPlayerLevel::Get(level);
             row && row->exp > 0 && exp >= row->exp && game::PropPlayerLevel::Get(level + 1);
             row = game::PropPlayerLevel::Get(level))
            exp -= row->exp, ++level;
        return {level, exp};
    }
    // The focused building's panel line, once the panel is shown on `icon`.
    std::string CollectLine(game::Wonderland& scene, game::BuildingIcon& icon) {
        auto* view = ViewOf<game::UIWonderland>();
        if (!view || !client.ui.PressInWorld(*icon.imageObject)) return "(not pressed)";
        if (!Until([&] { return view->buildingOp->ActiveInHierarchy() && !scene.Control()->viewMoving; })) return "(no panel)";
        return view->textBuildingCollect->GetGameObject().ActiveInHierarchy() ? view->textBuildingCollect->Text() : "(hidden)";
    }
};

TEST_F(HomeBaseCollectTest, ABuildingsCollectComesAnHourAfterItIsBuiltAsItsPanelSaysAndTakesTheHoursExperience) {
    ASSERT_TRUE(BootToMainScreen());
    game::Wonderland* scene = OpenHomeBase(2);
    ASSERT_NE(scene, nullptr);
    game::BuildingIcon* store = scene->GetBuildingIcon(2);
    ASSERT_TRUE(store->buildingControl->buttonBuild->GetGameObject().ActiveInHierarchy()) << "its build price is held";
    ASSERT_TRUE(client.ui.PressInWorld(store->buildingControl->buttonBuild->GetGameObject()));
    auto* window = UntilShown<game::UIBuildingLevelUp>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Press(window->buttonBuild));
    ASSERT_TRUE(Press(window->buttonConfirm));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIBuildingLevelUp>() == nullptr; }));
    ASSERT_EQ(game::WonderlandDataManager::Instance().GetBuilding(2)->level, 1);
    // The building's show dims the home base around it; a press on the ground ends it.
    if (engine::GameObject* dim = FindShown(scene->GetGameObject(), "dim")) ASSERT_TRUE(client.ui.PressInWorld(*dim));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Until([&] { return !scene->Control()->viewMoving; }));
    EXPECT_FALSE(store->canGetReward);
    EXPECT_THAT(CollectLine(*scene, *store), testing::MatchesRegex("(01:00:00|00:59:5[0-9])后可收获"));

    // 59 minutes on: the panel counts down, and no collect shows yet.
    const game::Player before = *game::Player::Me();
    host.Clock().SetUtcMs(host.Clock().UtcNowMs() + 59 * 60'000);
    ASSERT_TRUE(PassTime(1000));
    EXPECT_THAT(ViewOf<game::UIWonderland>()->textBuildingCollect->Text(), testing::MatchesRegex("00:0[01]:[0-9]{2}后可收获"));
    EXPECT_FALSE(store->canGetReward);
    EXPECT_FALSE(store->buildingControl->buttonReceive->GetGameObject().ActiveInHierarchy());

    // The hour is up: the panel says so and the building shows its collect, whose press takes it.
    host.Clock().SetUtcMs(host.Clock().UtcNowMs() + 60'000);
    ASSERT_TRUE(Until([&] { return store->canGetReward; }));
    ASSERT_TRUE(Until([&] { return ViewOf<game::UIWonderland>()->textBuildingCollect->Text() == "可以收获了"; }));
    if (engine::GameObject* dim = FindShown(scene->GetGameObject(), "dim")) ASSERT_TRUE(client.ui.PressInWorld(*dim));
    ASSERT_TRUE(Until([&] { return store->buildingControl->buttonReceive->GetGameObject().ActiveInHierarchy(); }));
    ASSERT_TRUE(client.ui.PressInWorld(store->buildingControl->buttonReceive->GetGameObject()));
    ASSERT_TRUE(Until([this] { return Count(CmdCode::ReceiveBuildingReward) == 1; }));
    ASSERT_TRUE(Settle());
    EXPECT_THAT(CloseRewards().rewards, ElementsAre(Reward{1, 0, 514}));
    const auto [level, exp] = After(before.level, before.exp, 514);
    EXPECT_EQ(game::Player::Me()->level, level);
    EXPECT_EQ(game::Player::Me()->exp, exp);
    EXPECT_FALSE(store->canGetReward);
}

}  // namespace
