// The quest line: the join's load, push 1001 applied in its order with the toast kept until
// the main screen is there, the quest states the tutorial reads, the claim and the go-to.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdQuest.pb.h"
#include "game/config/PropQuest.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/QuestLogic.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/session/SessionTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// State 0 is a quest under way and 1 one whose target is reached. `data1` is derived from the id,
// so quest 3 carries 30.
Proto::QuestData QuestRecord(int32_t id, int32_t state) {
    Proto::QuestData q;
    q.set_questid(id);
    q.set_data1(id * 10);
    q.set_state(state);
    return q;
}

// Quests enter either through LoadQuests(), which scripts the join's reply, or through push 1001,
// which needs the QuestHandler registered in the constructor. The quest table is loaded there too.
class QuestTest : public exploretest::ExploreTest {
protected:
    QuestTest() {
        auto task = PropQuest::Load();
        task.Result();
        net().RegisterHandler<QuestHandler>();
    }
    QuestDataManager& data() { return QuestDataManager::Instance(); }
    QuestLogic& logic() { return QuestLogic::Instance(); }
    // `active` holds full records, `done` only the ids of completed quests. The answer is scripted
    // before the load starts, and a non-zero `code` makes the load fail.
    bool LoadQuests(int16_t code, std::initializer_list<Proto::QuestData> active, std::initializer_list<int32_t> done) {
        Proto::CmdLoadQuestDataRspMsg reply;
        for (const auto& q : active) *reply.add_quests() = q;
        for (int32_t id : done) reply.add_completedquests(id);
        server.Expect(CmdCode::LoadQuestData).Reply(code, reply);
        return Load(data());
    }
};

TEST_F(QuestTest, TheLoadReplacesTheQuestsAndOpensNoToast) {
    ASSERT_TRUE(LoadQuests(0, {QuestRecord(2, 1), QuestRecord(3, 0), QuestRecord(2, 0)}, {1}));
    // Three records give two quests, as quest 2 came twice. The completed quest 1 is not counted
    // here, though its state can still be asked for.
    EXPECT_EQ(data().Quests().size(), 2u);
    EXPECT_EQ(data().GetQuestState(2), 0);  // the later entry replaced the earlier one
    EXPECT_EQ(data().GetQuestState(1), QuestDataManager::STATE_COMPLETED);
    EXPECT_EQ(data().GetQuestState(99), QuestDataManager::STATE_UNKNOWN);
    ASSERT_NE(data().GetMainQuest(), nullptr);
    EXPECT_EQ(data().GetMainQuest()->questId, 2);
    // The first record of quest 2 had its target reached, and still a load leaves the toast flag
    // off.
    EXPECT_FALSE(logic().questCompletePending);

    // The refused reply has empty lists; had it been applied, no quest would be left.
    EXPECT_FALSE(LoadQuests(3, {}, {}));
    EXPECT_EQ(data().Quests().size(), 2u);

    data().ClearData();
    EXPECT_EQ(data().GetMainQuest(), nullptr);
    // Logout drops the completed ids as well as the active quests.
    EXPECT_FALSE(data().IsQuestComplete(1));
}

TEST_F(QuestTest, APushCompletesOneQuestAndAddsTheNextWithItsTargetReached) {
    ASSERT_TRUE(LoadQuests(0, {QuestRecord(2, 1)}, {1}));
    Proto::CmdPushUpdateQuestRspMsg push;
    // Quest 2 is active here, so this moves it to the completed ones, and the quest added next
    // takes its place as main quest.
    push.add_completedquests(2);
    *push.add_addquests() = QuestRecord(3, 1);
    *push.add_updatequests() = QuestRecord(7, 1);  // not active: skipped, the rest applied
    // Quest 1 was only in the completed list. Removal reaches that list too, so its state becomes
    // unknown rather than completed.
    push.add_removedquests(1);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateQuest, push));
    // The four lists of the push are applied under a single event.
    EXPECT_THAT(spy.Names(), ElementsAre("OnQuestChanged"));
    EXPECT_EQ(data().GetQuestState(2), QuestDataManager::STATE_COMPLETED);
    EXPECT_EQ(data().GetQuestState(1), QuestDataManager::STATE_UNKNOWN);  // removed from both
    EXPECT_EQ(data().GetQuestState(7), QuestDataManager::STATE_UNKNOWN);
    ASSERT_NE(data().GetMainQuest(), nullptr);
    EXPECT_EQ(data().GetMainQuest()->questId, 3);
    // No main screen: the toast waits for it, and opens once.
    EXPECT_TRUE(logic().questCompletePending);
    // Called by hand in place of the main screen. The check clears the flag, so the same
    // completion is not announced again.
    logic().CheckShowQuestComplete();
    EXPECT_FALSE(logic().questCompletePending);
}

TEST_F(QuestTest, AnUpdateReachingTheTargetAnnouncesIt) {
    ASSERT_TRUE(LoadQuests(0, {QuestRecord(3, 0)}, {}));
    Proto::CmdPushUpdateQuestRspMsg progress;
    *progress.add_updatequests() = QuestRecord(3, 0);
    // Progress short of the target still fires the change event, but leaves the toast flag alone.
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateQuest, progress));
    EXPECT_FALSE(logic().questCompletePending);
    // The same quest now goes from state 0 to 1, and that step sets the flag.
    Proto::CmdPushUpdateQuestRspMsg reached;
    *reached.add_updatequests() = QuestRecord(3, 1);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateQuest, reached));
    EXPECT_EQ(data().GetQuestState(3), 1);
    EXPECT_TRUE(logic().questCompletePending);
}

TEST_F(QuestTest, TheClaimSendsTheQuestOnceAndChangesNothingItself) {
    ASSERT_TRUE(LoadQuests(0, {QuestRecord(3, 1)}, {}));
    server.Expect(CmdCode::CompleteQuest)
        .WithBody([](const testsupport::Request& r) {
            return sessiontest::BodyOf<Proto::CmdCompleteQuestReqMsg>(r).questid() == 3;
        })
        .Hold()
        .ReplyWithoutBody(0);
    // The answer is held, so the second claim meets the first one still under way and completes at
    // once without sending.
    auto first = logic().CompleteQuest(3);
    auto second = logic().CompleteQuest(3);
    EXPECT_TRUE(second.IsCompleted());
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::CompleteQuest) == 1; }));
    server.ReleaseHeld();
    ASSERT_TRUE(host.RunUntilIo([&] { return first.IsCompleted(); }));
    EXPECT_EQ(data().GetQuestState(3), 1);  // the push that follows changes it
}

TEST_F(QuestTest, TheGuidedBattleGoToStartsItsBattleAndTargetTextsFillTheirArguments) {
    std::vector<std::pair<int32_t, int32_t>> battles;
    // Replaces the battle port's call, so the go-to is recorded as a pair and no battle is
    // started.
    testsupport::StandIn<game::ExploreBattlePort>().prepareGameplay = [&](int32_t type, int32_t param) { battles.emplace_back(type, param); };
    ASSERT_TRUE(LoadQuests(0, {QuestRecord(8, 0)}, {}));  // condition 9, battle 6
    logic().QuestGoTo();
    // The second number is the battle from the quest's row; the first is the gameplay type handed
    // to the port.
    EXPECT_THAT(battles, ElementsAre(std::pair{4, 6}));

    // The texts are built from the table row alone, so quests 9 and 13 need not be active. Quest
    // 13 fills in a name and a level.
    EXPECT_EQ(QuestLogic::GetQuestTargetString(*PropQuest::Get(9)), "通关挑战1");
    EXPECT_EQ(QuestLogic::GetQuestTargetString(*PropQuest::Get(13)), "将赤焰提升到5级");
    EXPECT_EQ(QuestLogic::GetQuestTargetString(*PropQuest::Get(8)), "击败守望者的石像鬼");  // no arguments

    data().ClearData();
    logic().QuestGoTo();  // no main quest: nothing
    // Still the one battle from before the logout.
    EXPECT_EQ(battles.size(), 1u);
}

}  // namespace
