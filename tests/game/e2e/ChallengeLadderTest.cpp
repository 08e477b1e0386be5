// The challenge ladder with the production composition against the scripted server: the start
// asks for the stage after the highest passed; a won challenge raises the stored progress at
// once; the feature gates and the progress reward read the passed stage.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdGameplay.pb.h"
#include "CmdHero.pb.h"
#include "CmdStage.pb.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/campaign/StageDataManager.h"
#include "game/core/Game.h"
#include "game/core/TextUtils.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/explore/UIChallenge.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMain.h"
#include "tests/support/BattleRecords.h"
#include "tests/support/GameClient.h"

namespace {

using namespace game;

constexpr int32_t kSpeed3 = 202;            // needs challenge stage 3
constexpr int32_t kEquipmentDungeon = 1702;  // needs challenge stage 2

bool AsksForStage(const testsupport::Request& request, int32_t stage) {
    Proto::CmdStartGameplayChallengeReqMsg start;
    return start.ParseFromArray(request.body.data(), static_cast<int>(request.body.size())) &&
           start.challengestageid() == stage;
}

Proto::CmdStartGameplayChallengeRspMsg StartReply() {
    Proto::CmdStartGameplayChallengeRspMsg reply;
    *reply.mutable_beads() = testsupport::Board({"612345", "123456", "234561", "345612", "456123"});
    *reply.mutable_battlefield() = testsupport::Field({testsupport::Hero(1, 1, 1001, 1)}, {testsupport::Monster(11, 1)});
    return reply;
}

Proto::CmdGameTurnChallengeRspMsg WonTurn(int32_t stage) {
    Proto::CmdGameTurnChallengeRspMsg reply;
    Proto::BattleAction* blow = reply.add_battleactions();
    blow->set_actor(1);
    *blow->add_attacksteps() = testsupport::Step({testsupport::Hit(11, -900, 0)});
    reply.set_result(1);
    reply.set_challengestageid(stage);
    return reply;
}

class ChallengeLadderTest : public testing::Test {
protected:
    UIManager& windows() { return UIManager::Instance(); }
    bool ChallengeBadgeLit() {
        RedDotNode* node = RedDotRoot::Instance().Path("Challenge");
        return node && node->GetRedDotState();
    }
    UIChallenge* OpenFromTheMainScreen() {
        UIMain* main = windows().GetUI<UIMain>();
        if (!main) return nullptr;
        if (!client.Press(&main->Ctrl()->buttonChallenge->GetGameObject())) return nullptr;
        return client.WaitLoaded<UIChallenge>();
    }

    testsupport::GameClient client{testsupport::ScriptedAccount::Veteran()};
};

TEST_F(ChallengeLadderTest, TheStartAsksForTheNextStageAWinRaisesTheProgressAndTheGatesReadThePassedStage) {
    auto& server = client.server;
    server.Expect(CmdCode::GetAssistInfo).Reply(0, Proto::CmdGetAssistInfoRspMsg());
    server.Expect(CmdCode::StartGameplayChallenge)
        .WithBody([](const testsupport::Request& r) { return AsksForStage(r, 3); })
        .Reply(0, StartReply());
    server.Expect(CmdCode::GameTurnChallenge).Reply(0, WonTurn(3));
    Proto::CmdReceiveChallengeRewardRspMsg claimed;
    claimed.set_challengereward(2);
    server.Expect(CmdCode::ReceiveChallengeReward).Reply(0, claimed);
    ASSERT_TRUE(client.Boot());
    ASSERT_NE(client.WaitLoaded<UIMain>(), nullptr);

    // Two stages passed: speed 3 (stage 3) is shut, the equipment dungeon (stage 2) open, and
    // the next progress reward (stage 3) not reached.
    auto& gates = FunctionalityLogic::Instance();
    EXPECT_FALSE(gates.IsUnlock(kSpeed3));
    EXPECT_TRUE(gates.IsUnlock(kEquipmentDungeon));
    EXPECT_FALSE(ChallengeBadgeLit());

    UIChallenge* challenge = OpenFromTheMainScreen();
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->Ctrl()->textStageName->Text(), TextUtils::GetText(702, {"3"}));
    EXPECT_FALSE(challenge->Ctrl()->glowReward->ActiveSelf());
    ASSERT_TRUE(client.Press(&challenge->Ctrl()->buttonProgressReward->GetGameObject()));
    client.Run(100);
    EXPECT_EQ(server.Count(CmdCode::ReceiveChallengeReward), 0);

    // The start: the team setup over the battlefield, the reminder that no assist is chosen,
    // then stage 3 is asked for.
    ASSERT_TRUE(client.Press(&challenge->Ctrl()->buttonStart->GetGameObject()));
    UIBattleSetting* setting = client.WaitLoaded<UIBattleSetting>();
    ASSERT_NE(setting, nullptr);
    ASSERT_TRUE(client.Until([] { return Game::Instance().Get<Gameplay>() != nullptr; }));
    ASSERT_TRUE(client.Press(&setting->Ctrl()->buttonStartBattle->GetGameObject()));
    UINoAssistConfirm* reminder = client.WaitLoaded<UINoAssistConfirm>();
    ASSERT_NE(reminder, nullptr);
    ASSERT_TRUE(client.Press(&reminder->Ctrl()->buttonOK->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return server.Count(CmdCode::StartGameplayChallenge) == 1; }));
    EXPECT_TRUE(server.Unexpected().empty()) << "the start asked for another stage";

    // The won turn raises the stored progress before anything is reloaded.
    Gameplay* scene = Game::Instance().Get<Gameplay>();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(client.Until([&] { return scene->inStage && scene->CanOperate(); }));
    client.DragOnBoard({{0, 0}, {1, 0}});
    UIBattleEndChallenge* result = client.WaitLoaded<UIBattleEndChallenge>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(StageDataManager::Instance().ChallengeStageId, 3);
    EXPECT_TRUE(gates.IsUnlock(kSpeed3));
    EXPECT_TRUE(ChallengeBadgeLit());

    // Back on the main screen: the window faces stage 4 and claims the reward of stage 3.
    ASSERT_TRUE(client.Press(&result->Ctrl()->buttonClose2->GetGameObject()));
    ASSERT_NE(client.WaitLoaded<UIMain>(), nullptr);
    EXPECT_EQ(Game::Instance().Get<Gameplay>(), nullptr);
    challenge = OpenFromTheMainScreen();
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->Ctrl()->textStageName->Text(), TextUtils::GetText(702, {"4"}));
    EXPECT_TRUE(challenge->Ctrl()->glowReward->ActiveSelf());
    ASSERT_TRUE(client.Press(&challenge->Ctrl()->buttonProgressReward->GetGameObject()));
    ASSERT_TRUE(client.Until([] { return StageDataManager::Instance().challengeProgressLastReward == 2; }));
    EXPECT_FALSE(ChallengeBadgeLit());
    EXPECT_TRUE(server.Unexpected().empty());
}

}  // namespace

// The team setup shows while its battle still loads: its drawn start button then takes no
// press (there is no scene to start); once the battle has loaded one press starts it once.
TEST_F(ChallengeLadderTest, TheSetupsStartTakesNoPressWhileTheBattleLoads) {
    auto& server = client.server;
    server.Expect(CmdCode::GetAssistInfo).Reply(0, Proto::CmdGetAssistInfoRspMsg());
    server.Expect(CmdCode::StartGameplayChallenge).Reply(0, StartReply());
    ASSERT_TRUE(client.Boot());
    ASSERT_NE(client.WaitLoaded<UIMain>(), nullptr);
    UIChallenge* challenge = OpenFromTheMainScreen();
    ASSERT_NE(challenge, nullptr);

    ASSERT_TRUE(client.Press(&challenge->Ctrl()->buttonStart->GetGameObject()));
    UIBattleSetting* setting = client.WaitLoaded<UIBattleSetting>();
    ASSERT_NE(setting, nullptr);
    ASSERT_EQ(Game::Instance().Get<Gameplay>(), nullptr) << "the battle loaded with the setup: nothing to press during the load";
    // Two presses where the button is drawn, whatever the load shows over it.
    const engine::Vec2 start = testsupport::UiDriver::Centre(setting->Ctrl()->buttonStartBattle->GetGameObject());
    client.ui.Touch(start);
    client.ui.Touch(start);
    ASSERT_TRUE(client.Until([] { return Game::Instance().Get<Gameplay>() != nullptr; }));
    ASSERT_TRUE(client.Until([&] { return windows().GetUI<UILoading>() == nullptr; }));
    client.Run(100);
    EXPECT_EQ(windows().GetUI<UINoAssistConfirm>(), nullptr) << "a press during the load was taken";
    EXPECT_EQ(server.Count(CmdCode::StartGameplayChallenge), 0);

    ASSERT_TRUE(client.Press(&setting->Ctrl()->buttonStartBattle->GetGameObject()));
    UINoAssistConfirm* reminder = client.WaitLoaded<UINoAssistConfirm>();
    ASSERT_NE(reminder, nullptr);
    ASSERT_TRUE(client.Press(&reminder->Ctrl()->buttonOK->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return server.Count(CmdCode::StartGameplayChallenge) == 1; }));
    client.Run(200);
    EXPECT_EQ(server.Count(CmdCode::StartGameplayChallenge), 1);
}
