// Player state across a session: the registered managers load at the join in registration
// order, pushes keep them current, and logout leaves nothing of one account for the next.

#include <algorithm>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/DataMgrManager.h"
#include "game/boot/GameRegister.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace game;
using playertest::Currencies;
using playertest::ItemData;
using playertest::ItemList;
using playertest::PlayerReply;
using playertest::Stacks;
using testing::ElementsAre;

namespace {

// Plays whole sessions across the player, item and currency stores, using the start-up's own
// registrations in place of the fixture's. JoinAll takes the managers from the registry and loads
// them one after another, so both the registry's content and its order are under test. Each test
// has to call the GameRegister function it relies on before anything else. The first test joins,
// logs out and joins again as another account; the second sends a mixed run of pushes over one
// connection.
class PlayerStateSessionTest : public playertest::PlayerStateTest {
protected:
    // The start-up's registrations, not the fixture's, bind the push handlers here.
    PlayerStateSessionTest() : PlayerStateTest(false) {}

    // The managers of player state, as the start-up registered them, in registry order.
    std::vector<IDataManager*> PlayerStateManagers() {
        std::vector<IDataManager*> out;
        // Filtering by address keeps the registry's order and leaves out the managers of other
        // features, for which no replies are scripted.
        for (auto* m : DataMgrManager::Instance().DataManagers())
            if (m == &PlayerDataManager::Instance() || m == &ItemDataManager::Instance() ||
                m == &CurrencyDataManager::Instance())
                out.push_back(m);
        return out;
    }
    // Runs every load in order, as the join's loading steps do; false at the first failure.
    bool JoinAll() {
        for (auto* m : PlayerStateManagers()) {
            auto task = m->LoadData();
            // Each load ends before the next begins, so the order of the requests at the server is
            // the order of registration.
            if (!Finish(task) || !task.Result()) return false;
        }
        return true;
    }
    void ExpectAccount(int32_t id, int32_t coin, int32_t scrolls) {
        // A fatal failure leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_NE(Player::Me(), nullptr);
        EXPECT_EQ(Player::Me()->id, id);
        // Currency id 1 is coin, the first amount given to Currencies.
        EXPECT_EQ(CurrencyDataManager::Instance().GetCurrency(1), coin);
        EXPECT_EQ(ItemDataManager::Instance().GetItemNum(10), scrolls);
    }
};

TEST_F(PlayerStateSessionTest, TheJoinLoadsInRegistrationOrderAndLogoutLeavesNothingForTheNextAccount) {
    GameRegister::RegisterAllDataManagers();
    // Guards the index below, and shows that each of the three is registered.
    ASSERT_EQ(PlayerStateManagers().size(), 3u);
    EXPECT_EQ(PlayerStateManagers()[0], &PlayerDataManager::Instance());  // the first of all

    server.Expect(CmdCode::LoadPlayerData).Reply(0, PlayerReply(1, "甲", 5, 0));
    server.Expect(CmdCode::LoadItemData).Reply(0, ItemList({ItemData(1, 10, 3)}));
    server.Expect(CmdCode::LoadCurrencyData).Reply(0, Currencies<Proto::CmdLoadCurrencyDataRspMsg>({500}));
    ASSERT_TRUE(JoinAll());
    std::vector<int32_t> order;
    // Messages with command 0 are not loads and would disturb the comparison.
    for (const auto& r : server.Received())
        if (r.cmd != 0) order.push_back(r.cmd);
    EXPECT_THAT(order, ElementsAre(CmdCode::LoadPlayerData, CmdCode::LoadItemData, CmdCode::LoadCurrencyData));
    ASSERT_NO_FATAL_FAILURE(ExpectAccount(1, 500, 3));

    // One call on the registry has to empty all three stores; the lines below check each of them.
    DataMgrManager::Instance().Clear();  // logout
    EXPECT_EQ(Player::Me(), nullptr);
    EXPECT_EQ(ItemDataManager::Instance().Items(), nullptr);
    for (int32_t id = 1; id <= 7; ++id) EXPECT_EQ(CurrencyDataManager::Instance().GetCurrency(id), 0);

    // The next account: until its replies come nothing shows, then only its own data.
    server.Expect(CmdCode::LoadPlayerData).Hold().Reply(0, PlayerReply(2, "乙", 1, 0));
    server.Expect(CmdCode::LoadItemData).Reply(0, ItemList({ItemData(8, 10, 1)}));
    server.Expect(CmdCode::LoadCurrencyData).Reply(0, Currencies<Proto::CmdLoadCurrencyDataRspMsg>({7}));
    auto first = PlayerDataManager::Instance().LoadData();
    // The first account's load was request 1; at 2 the new request is out and its reply still
    // held.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadPlayerData) == 2; }));
    EXPECT_EQ(Player::Me(), nullptr);
    // With the reply held back, a leftover would show as the 500 of the first account.
    EXPECT_EQ(CurrencyDataManager::Instance().coin, 0);
    server.ReleaseHeld();
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(first.Result());
    // Items and currencies are loaded by hand here, since JoinAll would send the player request
    // again.
    ASSERT_TRUE(Load(ItemDataManager::Instance()));
    ASSERT_TRUE(Load(CurrencyDataManager::Instance()));
    ASSERT_NO_FATAL_FAILURE(ExpectAccount(2, 7, 1));
    // The first account held uid 1 and the second holds uid 8, so the new load replaced the map
    // and did not add to it.
    EXPECT_EQ(Stacks().count(1), 0u);
}

TEST_F(PlayerStateSessionTest, TheRegisteredHandlersApplyTheirPushesInArrivalOrder) {
    // The fixture was built without its handlers, so the ones found below can only come from this
    // call.
    GameRegister::RegisterAllHandlers();
    for (int32_t cmd : {CmdCode::PushPlayerLevel, CmdCode::PushPlayerInfo, CmdCode::PushUpdateItem,
                        CmdCode::PushUpdateCurrency, CmdCode::PushReward})
        EXPECT_NE(net().FindHandler(cmd), nullptr) << cmd;
    ASSERT_TRUE(LoadPlayer(0, PlayerReply(1, "甲", 5, 0)));
    ASSERT_TRUE(LoadItems(0, ItemList({ItemData(1, 10, 3)})));
    Proto::CmdPushPlayerInfoRspMsg info;
    info.set_name("乙");
    Proto::CmdPushRewardRspMsg reward;
    *reward.add_rewards() = playertest::RewardData(3, 1, 10);

    // Sent back to back with no waiting between them, so the order of the events shows the order
    // of handling.
    server.Push(CmdCode::PushUpdateCurrency, Currencies<Proto::CmdPushUpdateCurrencyRspMsg>({10}));
    server.Push(CmdCode::PushUpdateItem, playertest::ItemPush({ItemData(2, 10, 1)}, {}, {}));
    // Four pushes but three events: the reward push adds to the window queue and the spy records
    // nothing for it.
    server.Push(CmdCode::PushReward, reward);
    server.Push(CmdCode::PushPlayerInfo, info);
    // The info push comes last and fires the third event, so by then the reward before it was
    // handled and its queue can be checked without a wait of its own.
    ASSERT_TRUE(host.RunUntilIo([&] { return spy.Names().size() >= 3; }));
    EXPECT_THAT(spy.Names(), ElementsAre("OnCurrencyChanged", "OnItemChanged", "OnPlayerChanged"));
    EXPECT_EQ(CurrencyDataManager::Instance().coin, 10);
    // The loaded stack of 3 plus the pushed stack of 1, both of item 10.
    EXPECT_EQ(ItemDataManager::Instance().GetItemNum(10), 4);
    EXPECT_EQ(RewardLogic::Instance().uiQueue.size(), 1u);
    EXPECT_EQ(Player::Me()->name, "乙");
}

}  // namespace
