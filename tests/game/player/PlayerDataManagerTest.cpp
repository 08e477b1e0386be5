// The player record: the join's load, pushes 301 and 302 with their events and the level-up
// popup, and logout.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/DataMgrLoader.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace game;
using playertest::PlayerReply;
using testing::ElementsAre;
using testing::Pair;

namespace {

// Follows the single player record from the load that creates it, through level and info pushes
// that change it, to the logout that removes it. Join is the usual start, since pushes without a
// record are dropped. The level tests watch three places at once: the record, the reward queue and
// the recording SDK, and a probe samples all of them at each event to prove the order of the
// steps. The fixture's helpers run the network until a load ends or the expected number of events
// has come.
class PlayerDataManagerTest : public playertest::PlayerStateTest {
protected:
    PlayerDataManager& players() { return PlayerDataManager::Instance(); }
    // Joins with a record at `level`.
    void Join(int32_t level, int32_t exp) { ASSERT_TRUE(LoadPlayer(0, PlayerReply(7, "旅人", level, exp))); }
    Proto::CmdPushPlayerLevelRspMsg Level(int32_t level, int32_t exp) {
        Proto::CmdPushPlayerLevelRspMsg msg;
        msg.set_level(level);
        msg.set_exp(exp);
        return msg;
    }
};

TEST_F(PlayerDataManagerTest, TheJoinLoadStoresEveryFieldOfTheServersRecord) {
    EXPECT_EQ(Player::Me(), nullptr);
    // Filled by hand because PlayerReply sets only id, name, level and exp.
    Proto::CmdLoadPlayerDataRspMsg reply;
    auto* p = reply.mutable_player();
    // This id and the assist hero's uid below need more than 32 bits, so a narrowing on the way to
    // the record would show.
    p->set_id(1234567890123);
    p->set_name("旅人");
    p->set_level(12);
    p->set_exp(340);
    p->set_avatar(1003);
    p->set_signature("<b>hi</b>");
    p->set_assistherouid(9876543210);
    p->set_namechanged(true);
    p->set_homeheroid(1002);
    ASSERT_TRUE(LoadPlayer(0, reply));

    const Player* me = Player::Me();
    ASSERT_NE(me, nullptr);
    // Both ways to the record give the same object, so a change through one is seen through the
    // other.
    EXPECT_EQ(me, players().Player());
    EXPECT_EQ(me->id, 1234567890123);
    EXPECT_EQ(me->name, "旅人");
    EXPECT_EQ(me->level, 12);
    EXPECT_EQ(me->exp, 340);
    EXPECT_EQ(me->avatar, 1003);
    EXPECT_EQ(me->signature, "<b>hi</b>");
    EXPECT_EQ(me->assistHeroUid, 9876543210);
    EXPECT_TRUE(me->nameChanged);
    EXPECT_EQ(me->homeHeroId, 1002);
    EXPECT_TRUE(spy.Names().empty());  // the load fires nothing

    // Command 300 goes with an empty body; a reconnection asks for nothing.
    auto sent = server.Received();
    auto load = std::find_if(sent.begin(), sent.end(), [](auto& r) { return r.cmd == CmdCode::LoadPlayerData; });
    ASSERT_NE(load, sent.end());
    // The body is present with length 0, unlike the item and currency loads, which send none at
    // all.
    EXPECT_TRUE(load->hasBody);
    EXPECT_TRUE(load->body.empty());
    auto reload = players().ReloadData();
    // Checked without running the network: the task is already complete when returned, and the
    // request count of 1 below confirms that nothing was sent.
    ASSERT_TRUE(reload.IsCompleted());
    EXPECT_TRUE(reload.Result());
    EXPECT_EQ(server.Count(CmdCode::LoadPlayerData), 1);
    EXPECT_EQ(Player::Me(), me);
}

TEST_F(PlayerDataManagerTest, AFailedLoadKeepsTheRecordAndFailsTheJoinStep) {
    ASSERT_NO_FATAL_FAILURE(Join(3, 10));
    Player* before = Player::Me();

    EXPECT_FALSE(LoadPlayer(5, PlayerReply(8, "other", 9, 9)));       // the server refused
    // The code is 0 but the player message is unset; storing it would replace the record with an
    // empty one.
    EXPECT_FALSE(LoadPlayer(0, Proto::CmdLoadPlayerDataRspMsg()));     // success without a record
    // The same object with its old level: neither reply, one of them with level 9, touched it.
    EXPECT_EQ(Player::Me(), before);
    EXPECT_EQ(before->level, 3);
    // Only the second failure logs this line; the first was refused by its code.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "succeeded without a record"), 1);

    // As the join's loading step: the failure shows the network-error dialog and fails.
    auto session = coretest::FakeAccountSession::Install(AccountSession::STATE_LOAD);
    server.Expect(CmdCode::LoadPlayerData).Reply(7, Proto::CmdLoadPlayerDataRspMsg());
    // Wraps the manager as the join does, so this checks what the player sees when LoadData fails,
    // beyond the plain false.
    DataMgrLoader step(&players());
    auto task = step.Load();
    ASSERT_TRUE(Finish(task));
    EXPECT_FALSE(task.Result());
    ASSERT_FALSE(messages->dialogs.empty());
    EXPECT_EQ(messages->dialogs.back().kind, "info");
}

TEST_F(PlayerDataManagerTest, ALevelPushQueuesOneLevelUpAcrossTheWholeStepThenFiresInOrder) {
    ASSERT_NO_FATAL_FAILURE(Join(3, 10));
    // At each event: the record's level, popups queued, SDK reports so far.
    testsupport::EventSpy probe([this] {
        return std::to_string(Player::Me()->level) + " q" + std::to_string(RewardLogic::Instance().levelUpQueue.size()) +
               " sdk" + std::to_string(sdk->levelChanges.size());
    });

    // The level stays 3, so one event is due and PushAndSee waits for its default of one.
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushPlayerLevel, Level(3, 60)));  // only experience: no level-up
    EXPECT_THAT(probe.Names(), ElementsAre("OnPlayerChanged"));
    EXPECT_EQ(Player::Me()->exp, 60);
    EXPECT_TRUE(sdk->levelChanges.empty());
    EXPECT_TRUE(RewardLogic::Instance().levelUpQueue.empty());

    probe.Clear();
    // A changed level fires two events, so the wait is for both; with the default, the checks
    // could run after the first.
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushPlayerLevel, Level(6, 5), 2));  // three levels at once
    // Both probes below read the same, so record, popup and SDK report were all in place by the
    // time the probe saw the level event.
    EXPECT_THAT(probe.Names(), ElementsAre("OnPlayerLevelChanged", "OnPlayerChanged"));
    // The SDK hears of the change with the event's first listeners.
    EXPECT_THAT(probe.Probes(), ElementsAre("6 q1 sdk1", "6 q1 sdk1"));
    EXPECT_THAT(sdk->levelChanges, ElementsAre(Pair(3, 6)));
    // A reference, so the size check at the end of the test sees what the next push adds.
    auto& queued = RewardLogic::Instance().levelUpQueue;
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued.front().type, RewardUIType::UI_LEVEL_UP);
    EXPECT_EQ(queued.front().popup.fromLevel, 3);
    // The popup spans 3 to 6 in one entry, not one entry per level gained.
    EXPECT_EQ(queued.front().popup.toLevel, 6);

    probe.Clear();
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushPlayerLevel, Level(2, 0), 2));  // a lower level also differs
    EXPECT_THAT(probe.Names(), ElementsAre("OnPlayerLevelChanged", "OnPlayerChanged"));
    // Pairs are old and new level; the second starts from 6, the level the previous push left.
    EXPECT_THAT(sdk->levelChanges, ElementsAre(Pair(3, 6), Pair(6, 2)));
    // The drop from 6 to 2 queues a popup as well, since the test is for a different level and not
    // for a higher one.
    EXPECT_EQ(queued.size(), 2u);
}

TEST_F(PlayerDataManagerTest, AnInfoPushReplacesNameAndAvatarAndFiresEveryTime) {
    ASSERT_NO_FATAL_FAILURE(Join(3, 10));
    Proto::CmdPushPlayerInfoRspMsg info;
    info.set_name("新名");
    info.set_avatar(1004);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushPlayerInfo, info));
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushPlayerInfo, info));  // the same values again
    EXPECT_THAT(spy.Names(), ElementsAre("OnPlayerChanged", "OnPlayerChanged"));
    EXPECT_EQ(Player::Me()->name, "新名");
    EXPECT_EQ(Player::Me()->avatar, 1004);
    // The info push carries no level, and the record keeps its own instead of taking a 0.
    EXPECT_EQ(Player::Me()->level, 3);
}

TEST_F(PlayerDataManagerTest, WithoutARecordPushesAreDroppedAndLogoutEndsTheRecord) {
    Proto::CmdPushPlayerInfoRspMsg info;
    info.set_name("x");
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushPlayerLevel, Level(5, 0)));
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushPlayerInfo, info));
    EXPECT_TRUE(spy.Names().empty());
    EXPECT_TRUE(RewardLogic::Instance().levelUpQueue.empty());
    EXPECT_TRUE(sdk->levelChanges.empty());
    // One warning for each of the two dropped pushes.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "without a player record"), 2);

    ASSERT_NO_FATAL_FAILURE(Join(3, 10));
    players().ClearData();
    EXPECT_EQ(Player::Me(), nullptr);

    // A load reply that comes after logout belongs to the account that left.
    server.Expect(CmdCode::LoadPlayerData).Hold().Reply(0, PlayerReply(7, "旅人", 3, 10));
    auto task = players().LoadData();
    // The request of Join was the first, so a count of 2 means that this load is waiting for its
    // held reply.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadPlayerData) == 2; }));
    // There is no record to remove at this point; the call matters because it makes the pending
    // load outdated.
    players().ClearData();
    server.ReleaseHeld();
    ASSERT_TRUE(Finish(task));
    // The reply has code 0 and a full record, so only the logout in between can make the load
    // fail.
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(Player::Me(), nullptr);
}

}  // namespace
