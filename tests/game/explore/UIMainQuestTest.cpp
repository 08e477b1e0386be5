// The main quest's panel and toast: what the panel shows of the main quest, the claim it
// sends and the tutorial report, the go-to closing it, the refresh on a push, the empty
// quest line, and the toast closing itself after its time on the frame clock.

#include <algorithm>

#include <gtest/gtest.h>

#include "CmdQuest.pb.h"
#include "game/config/PropQuest.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/UIMainQuest.h"
#include "game/net/NetManager.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"

using namespace game;

namespace {

// Builds the record the server would send. These tests use state 1 for a quest whose reward can be
// claimed and state 0 for one just offered, and the panel's `questState` shows the same numbers.
Proto::QuestData QuestRecord(int32_t id, int32_t state) {
    Proto::QuestData q;
    q.set_questid(id);
    q.set_state(state);
    return q;
}

class UIMainQuestTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        ASSERT_TRUE(Await(PropQuest::Load()));
        auto& registry = UIWindowRegistry::Instance();
        registry.Register<UIMainQuest>();
        registry.Register<UIQuestComplete>();
        ASSERT_TRUE(LoadPlayer("p", 3, 0));
        // The handler has to be registered before a test pushes a quest update, as the first test
        // waits for the push to reach the quest data.
        NetManager::Instance().RegisterHandler<QuestHandler>();
    }
    // Quest records live in a singleton that outlasts the fixture, so without this the next test
    // would start with this one's quests.
    void TearDown() override { QuestDataManager::Instance().ClearData(); }

    // The reply is scripted before the load sends its request, and an empty list is a valid
    // answer. The ASSERTs leave only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void LoadQuests(std::initializer_list<Proto::QuestData> active) {
        Proto::CmdLoadQuestDataRspMsg reply;
        for (const auto& q : active) *reply.add_quests() = q;
        server->Expect(CmdCode::LoadQuestData).Reply(0, reply);
        auto load = QuestDataManager::Instance().LoadData();
        ASSERT_TRUE(host.RunUntilIo([&] { return load.IsCompleted(); }));
        ASSERT_TRUE(load.Result());
    }
};

TEST_F(UIMainQuestTest, PanelShowsTheMainQuestAndSendsTheClaim) {
    ASSERT_NO_FATAL_FAILURE(LoadQuests({QuestRecord(9, 1)}));
    auto* panel = OpenLoaded<UIMainQuest>();
    ASSERT_NE(panel, nullptr);
    auto& view = *panel->Ctrl();
    const PropQuest* row = PropQuest::Get(9);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(view.textQuest->Text(), row->name + "\n任务：" + row->desc + "\n目标：" + row->TargetText());
    EXPECT_EQ(view.rewardPreview->rewardList->Items().size(), 3u);  // quest 9 gives three rewards
    EXPECT_EQ(view.questState->CurrentState(), 1);

    // The reply carries no quest data, so the panel has nothing new to draw from it; the change
    // comes with the push further down.
    server->Expect(CmdCode::CompleteQuest).ReplyWithoutBody(0);
    ASSERT_TRUE(testsupport::UiDriver(host).Press(view.buttonComplete));  // below the reward preview
    // The request travels through the network layer, so the test waits until the server has
    // counted it before reading the last message received.
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteQuest) == 1; }));
    auto sent = server->Received().back();
    Proto::CmdCompleteQuestReqMsg req;
    ASSERT_TRUE(req.ParseFromString(std::string(sent.body.begin(), sent.body.end())));
    EXPECT_EQ(req.questid(), 9);
    // Looks through all reports, since opening the panel or other steps may have added their own
    // around this one.
    EXPECT_NE(std::find(guideReports.begin(), guideReports.end(), std::make_pair(4, std::string("UIMainQuest,Receive"))),
              guideReports.end());
    EXPECT_TRUE(Manager().IsLoaded<UIMainQuest>()) << "the panel stays for the push";

    // The push that completes quest 9 and offers quest 10 redraws the open panel.
    Proto::CmdPushUpdateQuestRspMsg push;
    push.add_completedquests(9);
    *push.add_addquests() = QuestRecord(10, 0);
    server->Push(CmdCode::PushUpdateQuest, push);
    ASSERT_TRUE(host.RunUntilIo([&] { return QuestDataManager::Instance().IsQuestComplete(9); }));
    // The quest data changes first; one more step gives the open panel its chance to redraw.
    // `view` still refers to the panel opened at the start.
    host.Step();
    EXPECT_EQ(view.questState->CurrentState(), 0);
    EXPECT_NE(view.textQuest->Text().find(PropQuest::Get(10)->name), std::string::npos);
}

TEST_F(UIMainQuestTest, GoClosesThePanelAndAnEmptyQuestLineLeavesItStanding) {
    ASSERT_NO_FATAL_FAILURE(LoadQuests({}));
    auto* panel = OpenLoaded<UIMainQuest>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Ctrl()->textQuest->Text().empty());
    ASSERT_TRUE(testsupport::UiDriver(host).Press(panel->Ctrl()->buttonGo));  // no main quest: the go-to does nothing
    host.Step();
    // The panel closes even with no quest to go to, so a player without quests is not left stuck
    // in it.
    EXPECT_FALSE(Manager().IsLoaded<UIMainQuest>());
}

TEST_F(UIMainQuestTest, TheToastShowsTheTargetAndClosesAfterItsTime) {
    ASSERT_NO_FATAL_FAILURE(LoadQuests({QuestRecord(9, 1)}));
    auto* toast = OpenLoaded<UIQuestComplete>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Ctrl()->textCompleteCondition->Text(), PropQuest::Get(9)->TargetText());
    EXPECT_EQ(toast->Ctrl()->rewardCell->shown.rewardType, PropQuest::Get(9)->rewardType[0]);
    // Ten frames of 390 ms keep the toast just inside its time; two more of 100 ms bring the total
    // to 4100 ms, by which it must be gone. A changed display time needs both steps adjusted.
    host.RunFrames(10, 390);  // 3900 ms
    EXPECT_TRUE(Manager().IsLoaded<UIQuestComplete>());
    host.RunFrames(2, 100);
    EXPECT_FALSE(Manager().IsLoaded<UIQuestComplete>());
}

}  // namespace
