// A new account's first hour, with the production composition against the scripted server:
// the login, the first story up to the naming, the guided first battle with its falling
// beads, bead holes, guide steps and forced route, the story's return after the battle, the
// stage completion with its rewards and the main screen; and a skip inside the guided battle.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdGuide.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdStage.pb.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "game/battle/Bead.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/campaign/GuideDataManager.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIName.h"
#include "game/campaign/UIPlot.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstGuide.h"
#include "game/config/PropPlot.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/GameConfig.h"
#include "game/player/Player.h"
#include "game/player/RewardLogic.h"
#include "game/playerui/UIReward.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIMain.h"
#include "tests/support/BattleRecords.h"
#include "tests/support/GameClient.h"
#include "tests/support/GuidedBattleScript.h"

namespace {

using namespace game;
namespace guided = testsupport::guided;
using testsupport::Cells;

class NewPlayerTest : public testing::Test {
protected:
    NewPlayerTest() {
        client.PutTable("PropGuideStep.txt", guided::GuideStepTable());
        // A speed the player chose on this device before: the first battle is still at 2.
        auto& prefs = engine::Preferences::Of(client.host.Engine());
        prefs.SetInt(GameplayLogic::PLAY_SPEED_KEY, 3);
        prefs.Save();
        server().Expect(CmdCode::ChangePlayerName).Reply(0, Proto::CmdChangePlayerNameRspMsg());
        server().Expect(CmdCode::StartGameplayGuide).Reply(0, guided::StartReply());
        server().Expect(CmdCode::CompleteGuide).Reply(0, Proto::CmdCompleteGuideRspMsg());
    }
    ~NewPlayerTest() override { GameConfig::enableSkipGuide = false; }

    testsupport::FakeGameServer& server() { return client.server; }
    UIManager& windows() { return UIManager::Instance(); }

    // Taps the story window on (each tap completes the line or goes on) until `done` holds.
    [[nodiscard]] bool PressStoryUntil(const std::function<bool()>& done, int taps = 40) {
        for (int i = 0; i < taps; ++i) {
            if (done()) return true;
            UIPlot* plot = windows().GetUI<UIPlot>();
            if (plot && plot->Ctrl() && windows().IsLoaded<UIPlot>() && !client.Press(&plot->Ctrl()->buttonNext->GetGameObject())) return false;
            client.Run(400);
        }
        return done();
    }
    // A choice on show: the one drawn last, which a press at its place reaches (the story
    // window's built-in layout puts the choices in one place).
    DialogOption* Choice() {
        UIPlot* plot = windows().GetUI<UIPlot>();
        if (!plot || !plot->Ctrl()) return nullptr;
        DialogOption* shown = nullptr;
        for (engine::GameObject* child : plot->Ctrl()->optionList->GetGameObject().Children())
            if (child->ActiveInHierarchy())
                if (auto* option = child->GetComponent<DialogOption>()) shown = option;
        return shown;
    }

    // From the start-up to the guided battle's board, every bead fallen and the overlay
    // waiting for its tap.
    Gameplay* PlayUpToTheGuidedBoard() {
        EXPECT_TRUE(client.Boot());
        EXPECT_TRUE(windows().IsLoaded<UIPlot>());
        EXPECT_FALSE(windows().IsLoaded<UIMain>());
        EXPECT_EQ(engine::Preferences::Of(client.host.Engine()).GetInt(GameplayLogic::PLAY_SPEED_KEY), 2);

        // The story runs up to its naming node.
        EXPECT_TRUE(PressStoryUntil([&] { return windows().IsLoaded<UIName>(); }));
        UIName* naming = windows().GetUI<UIName>();
        if (!naming) return nullptr;
        const std::string name = naming->name;
        EXPECT_FALSE(name.empty());
        if (!client.Press(&naming->Ctrl()->buttonConfirm->GetGameObject())) return nullptr;
        EXPECT_TRUE(client.Until([&] { return !windows().GetUI<UIName>(); }));
        const auto sent = server().Received();
        Proto::CmdChangePlayerNameReqMsg named;
        for (const auto& request : sent)
            if (request.cmd == CmdCode::ChangePlayerName)
                named.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()));
        EXPECT_EQ(named.name(), name);
        EXPECT_EQ(Player::Me()->name, name);

        // The line after the naming offers two choices, each with its own way to the guided
        // battle: the second, "让我想想", is answered first.
        EXPECT_TRUE(PressStoryUntil([&] { return Choice() != nullptr; }));
        DialogOption* choice = Choice();
        if (!choice) return nullptr;
        EXPECT_EQ(choice->textOption->Text(), "让我想想");
        if (!client.Press(&choice->buttonOption->GetGameObject())) return nullptr;
        EXPECT_TRUE(client.Until([&] {
            UIPlot* plot = windows().GetUI<UIPlot>();
            return plot && plot->Ctrl() && plot->Ctrl()->textDialog->Text() == "不急，路上慢慢想。——小心，有敌人！";
        }));

        // The story closes; the overlay opens and its first step starts the guided battle.
        EXPECT_TRUE(PressStoryUntil([&] { return windows().IsLoaded<UIGuide>() && !windows().GetUI<UIPlot>(); }));
        EXPECT_TRUE(client.Until([&] { return server().Count(CmdCode::StartGameplayGuide) == 1; }));
        Proto::CmdStartGameplayGuideReqMsg start;
        for (const auto& request : server().Received())
            if (request.cmd == CmdCode::StartGameplayGuide)
                start.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()));
        EXPECT_EQ(start.guidebattleid(), guided::kGuideBattleId);
        EXPECT_EQ(start.teamid(), 0);
        EXPECT_TRUE(client.Until([] { return Game::Instance().Get<Gameplay>() != nullptr; }));
        Gameplay* scene = Game::Instance().Get<Gameplay>();
        if (!scene) return nullptr;
        EXPECT_EQ(BattleFlowPort::Get().PlaySpeed(), 2);

        // The explanation, then the three falls: the bottom row at the top, down to the
        // bottom, then the rest of every column.
        UIGuide* overlay = windows().GetUI<UIGuide>();
        EXPECT_TRUE(client.Until([&] { return overlay->Ctrl()->explain->GetGameObject().ActiveInHierarchy(); }));
        EXPECT_EQ(overlay->Ctrl()->dialogBubble->Text(), guided::kExplain);
        EXPECT_TRUE(client.Until([&] { return Cells(*scene) == guided::OpeningBoard(); }));
        return scene;
    }

    testsupport::GameClient client{testsupport::ScriptedAccount::NewPlayer()};
};

TEST_F(NewPlayerTest, TheFirstStoryLeadsThroughTheNamingAndTheGuidedBattleBackToTheStoryAndTheMainScreen) {
    server().Expect(CmdCode::GameTurnGuide).WithBody(&guided::IsForcedDrag).Reply(0, guided::WinningTurn());
    Proto::CmdCompleteStageRspMsg completed;
    auto* reward = completed.add_rewards();
    reward->set_rewardtype(1);
    reward->set_rewardparam(0);
    reward->set_rewardnum(50);
    server().Expect(CmdCode::CompleteStage).Reply(0, completed);

    engine::LogCapture log;
    Gameplay* scene = PlayUpToTheGuidedBoard();
    ASSERT_NE(scene, nullptr);
    UIGuide* overlay = windows().GetUI<UIGuide>();

    // The bead mask: a hole over each masked cell and one over the battlefield; touches stop
    // at the mask. Its tap button goes on.
    ASSERT_TRUE(client.Until([&] { return overlay->Ctrl()->buttonNext->GetGameObject().ActiveInHierarchy(); }));
    ASSERT_EQ(overlay->masks.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        const engine::Vec2 cell = testsupport::GameClient::ScreenOfCell(2, static_cast<int>(i));
        const engine::Vec3 hole = overlay->masks[i]->Position();
        EXPECT_NEAR(hole.x, cell.x, 0.5f);
        EXPECT_NEAR(hole.y, cell.y, 0.5f);
        EXPECT_GT(overlay->masks[i]->Size().x, 100);
    }
    EXPECT_TRUE(overlay->Ctrl()->maskBlock->raycastTarget);
    ASSERT_TRUE(client.Press(&overlay->Ctrl()->buttonNext->GetGameObject()));

    // The forced route: its three cells are uncovered and the board takes the drag.
    ASSERT_TRUE(client.Until([&] { return GuideLogic::Instance().IsNextStepCond(ConstGuide::NEXT_STEP_BATTLE_ROUND); }));
    EXPECT_FALSE(overlay->Ctrl()->explain->GetGameObject().ActiveInHierarchy());
    ASSERT_EQ(overlay->masks.size(), 4u);
    EXPECT_NEAR(overlay->masks[0]->Position().x, testsupport::GameClient::ScreenOfCell(0, 0).x, 0.5f);
    EXPECT_FALSE(overlay->Ctrl()->maskBlock->raycastTarget);
    ASSERT_TRUE(scene->guideRoute.has_value());

    // The forced drag is sent.
    client.DragOnBoard(guided::Route());
    ASSERT_TRUE(client.Until([&] { return server().Count(CmdCode::GameTurnGuide) == 1; }));
    EXPECT_TRUE(server().Unexpected().empty());

    // The turn clears the triple and refills its column; the battle is won, the runner skips
    // the row after its wait for a turn and ends the guide, recorded on the server.
    ASSERT_TRUE(client.Until([&] { return windows().IsLoaded<UIBattleEnd>(); }));
    EXPECT_EQ(Cells(*scene), guided::BoardAfterTurn());
    ASSERT_TRUE(client.Until([] { return GuideDataManager::Instance().IsGuideComplete(1); }));
    EXPECT_FALSE(GuideLogic::Instance().inGuide);
    EXPECT_FALSE(windows().GetUI<UIGuide>());
    EXPECT_EQ(server().Count(CmdCode::CompleteGuide), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, guided::kSkippedExplain), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, guided::kExplain), 1);

    // Leaving the result goes back into the story after its battle node.
    ASSERT_TRUE(client.Press(&windows().GetUI<UIBattleEnd>()->Ctrl()->buttonClose->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return windows().IsLoaded<UIPlot>(); }));
    EXPECT_EQ(Game::Instance().Get<Gameplay>(), nullptr);
    EXPECT_FALSE(windows().IsLoaded<UIMain>());

    // The story's last line; its end completes stage 1, which shows the rewards over the main
    // screen.
    ASSERT_TRUE(PressStoryUntil([&] { return server().Count(CmdCode::CompleteStage) == 1; }));
    ASSERT_TRUE(client.Until([] { return StageDataManager::Instance().StageId == 1; }));
    UIReward* rewards = client.WaitLoaded<UIReward>();
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(windows().IsLoaded<UIMain>());
    EXPECT_FALSE(windows().GetUI<UIPlot>());
    ASSERT_TRUE(client.Press(&rewards->Ctrl()->buttonClose->GetGameObject()));
    ASSERT_TRUE(client.Until([] { return !RewardLogic::Instance().rewardShowing; }));
    EXPECT_TRUE(windows().IsLoaded<UIMain>());
    EXPECT_FALSE(GuideLogic::IsFirstBattle());
    EXPECT_TRUE(server().Unexpected().empty());
}

TEST_F(NewPlayerTest, TheSkipInsideTheGuidedBattleRecordsTheGuideQuitsTheBattleAndResumesTheStory) {
    GameConfig::enableSkipGuide = true;
    Gameplay* scene = PlayUpToTheGuidedBoard();
    ASSERT_NE(scene, nullptr);
    UIGuide* overlay = windows().GetUI<UIGuide>();
    ASSERT_TRUE(overlay->Ctrl()->skipGuide->GetGameObject().ActiveInHierarchy());

    ASSERT_TRUE(client.Press(&overlay->Ctrl()->skipGuide->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return windows().IsLoaded<UIPlot>(); }));
    EXPECT_EQ(Game::Instance().Get<Gameplay>(), nullptr);
    EXPECT_FALSE(GuideLogic::Instance().inGuide);
    EXPECT_FALSE(windows().GetUI<UIGuide>());
    EXPECT_FALSE(windows().GetUI<UIBattle>());
    ASSERT_TRUE(client.Until([] { return GuideDataManager::Instance().IsGuideComplete(1); }));
    EXPECT_EQ(server().Count(CmdCode::GameTurnGuide), 0);
    // The story goes on after the battle node, not from its start.
    ASSERT_NE(PlotManager::Instance().plotProp, nullptr);
    EXPECT_EQ(PlotManager::Instance().plotProp->command, 4);
}

}  // namespace
