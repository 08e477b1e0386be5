// The main screen's tab bar and quest panel, pressed where they are drawn on the running
// client's composition: each tab opens its state's window (the home base with its scene), and
// the bar stays pressable over those windows; the quest panel's go-to leads to the quest's
// place and its claim, once the quest is completable, completes it.

#include <gtest/gtest.h>

#include "CmdQuest.pb.h"
#include "game/core/Game.h"
#include "game/explore/UIChallenge.h"
#include "game/protocol/CmdCode.h"
#include "game/homebase/Wonderland.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameClient.h"
#include "tests/support/ScriptedAccount.h"

namespace {

namespace Proto = game::Proto;

TEST(MainScreenTabsTest, TheDrawnTabsReachHeroesExploreAndTheHomeBaseAndBackHome) {
    testsupport::GameClient client(testsupport::ScriptedAccount::Veteran());
    ASSERT_TRUE(client.Boot());
    auto* main = client.WaitLoaded<game::UIMain>();
    ASSERT_NE(main, nullptr);
    auto& windows = game::UIManager::Instance();
    const auto& view = *main->Ctrl();

    ASSERT_TRUE(client.Press(view.buttonHero));
    EXPECT_TRUE(client.Until([&] { return windows.IsLoaded("UIHeroList"); }));
    ASSERT_TRUE(client.Press(view.buttonExplore));
    EXPECT_TRUE(client.Until([&] { return windows.IsLoaded("UIExplore"); }));
    EXPECT_EQ(windows.GetUI("UIHeroList"), nullptr);
    ASSERT_TRUE(client.Press(view.buttonWonderland));
    EXPECT_TRUE(client.Until([&] {
        auto* homeBase = game::Game::Instance().Get<game::Wonderland>();
        return windows.IsLoaded("UIWonderland") && homeBase && homeBase->Loaded();
    }));
    EXPECT_EQ(windows.GetUI("UIExplore"), nullptr);
    ASSERT_TRUE(client.Press(view.buttonHome));
    EXPECT_TRUE(client.Until([&] { return !windows.GetUI("UIWonderland") && !game::Game::Instance().Get<game::Wonderland>(); }));
    EXPECT_TRUE(view.mainLayer->ActiveInHierarchy());
}

Proto::QuestData QuestRecord(int32_t id, int32_t state) {
    Proto::QuestData quest;
    quest.set_questid(id);
    quest.set_state(state);
    return quest;
}

TEST(MainScreenTabsTest, TheMainScreensQuestPanelGoesToAndCompletesTheQuest) {
    // Quest 9 asks for a passed challenge stage: its go-to is the challenge window.
    auto account = testsupport::ScriptedAccount::Veteran();
    *account.quests.add_quests() = QuestRecord(9, 0);
    testsupport::GameClient client(account);
    ASSERT_TRUE(client.Boot());
    auto* main = client.WaitLoaded<game::UIMain>();
    ASSERT_NE(main, nullptr);
    const auto& view = *main->Ctrl();
    EXPECT_EQ(view.textQuestName->Text(), "初试挑战");
    EXPECT_FALSE(view.buttonQuestComplete->GetGameObject().ActiveInHierarchy()) << "nothing to claim yet";
    ASSERT_TRUE(client.Press(&view.buttonQuestGo->GetGameObject()));
    EXPECT_NE(client.WaitLoaded<game::UIChallenge>(), nullptr);
    game::UIManager::Instance().CloseUI<game::UIChallenge>();
    ASSERT_TRUE(client.Until([] { return !game::UIManager::Instance().GetUI<game::UIChallenge>(); }));

    // The push that makes the quest completable turns the go-to into the claim.
    Proto::CmdPushUpdateQuestRspMsg push;
    *push.add_updatequests() = QuestRecord(9, 1);
    client.server.Push(game::CmdCode::PushUpdateQuest, push);
    ASSERT_TRUE(client.Until([&] { return view.buttonQuestComplete->GetGameObject().ActiveInHierarchy(); }));
    EXPECT_FALSE(view.buttonQuestGo->GetGameObject().ActiveInHierarchy());
    // The toast that announces the reached target lies over the panel until it closes itself.
    ASSERT_TRUE(client.Until([] { return !game::UIManager::Instance().GetUI("UIQuestComplete"); }));
    client.server.Expect(game::CmdCode::CompleteQuest).ReplyWithoutBody(0);
    ASSERT_TRUE(client.Press(&view.buttonQuestComplete->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return client.server.Count(game::CmdCode::CompleteQuest) == 1; }));
    Proto::CmdCompleteQuestReqMsg sent;
    for (const auto& request : client.server.Received())
        if (request.cmd == game::CmdCode::CompleteQuest)
            ASSERT_TRUE(sent.ParseFromArray(request.body.data(), static_cast<int>(request.body.size())));
    EXPECT_EQ(sent.questid(), 9);
}

}  // namespace
