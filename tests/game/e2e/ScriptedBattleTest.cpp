// The sample account's scripted battles, played as a player plays them: from the main screen
// to the team setup, the start, each scripted turn dragged along the route it was written for,
// the result window and back. Before the client is asked to show a turn, the scripted replies
// are replayed on a model of the board, so a script that no real board could produce fails
// here with the fault named; after each turn the client's board must equal the model's.

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/core/LoadManager.h"
#include "game/explore/UIChallenge.h"
#include "game/explore/UIDungeonEnter.h"
#include "game/explore/UIDungeonMap.h"
#include "game/explore/UIDungeonStage.h"
#include "game/explore/UIExplore.h"
#include "game/shop/UISevenDays.h"
#include "game/ui/UIConfirm.h"
#include "game/explore/UIMainQuest.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIMain.h"
#include "tests/game/e2e/BoardModel.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using e2e::BoardModel;
namespace CmdCode = game::CmdCode;

class ScriptedBattleTest : public e2e::E2eSession {
protected:
    ScriptedBattleTest() : account(e2e::AccountJson("account.json")) {}

    // The team setup has loaded its battle: its start button is pressed, and the reminder
    // that no assist hero is chosen, where it comes, is confirmed.
    void StartFromTeamSetup() {
        auto* setting = UntilShown<game::UIBattleSetting>();
        ASSERT_NE(setting, nullptr);
        ASSERT_TRUE(Until([&] { return Battle() && Battle()->Initialized() && !game::LoadManager::Instance().Loading; }));
        Tap(setting->buttonStartBattle);
        Play(100);
        if (auto* reminder = ViewOf<game::UINoAssistConfirm>()) Tap(reminder->buttonOK);
    }

    // Plays the started battle's scripted turns (`start` and `turns` name its commands) to the
    // result window R, which must show the win; its view, or null (the test has failed).
    template <class R>
    typename R::CtrlType* PlayToResult(const char* start, const char* turns) {
        const auto& reply = account["replies"][start];
        std::string fault;
        BoardModel model = reply.contains("fallBeads") ? BoardModel::FromFalls(reply["fallBeads"], &fault)
                                                       : BoardModel::FromBeads(reply["beads"], &fault);
        EXPECT_EQ(fault, "");
        PlayScriptedTurns(account, turns, model, [this] { return ViewOf<R>() != nullptr; });
        auto* result = ViewOf<R>();
        if (!result) return nullptr;
        // The state shows the win where the window's template draws states.
        if (result->resultState->StateCount() > 0) EXPECT_EQ(result->resultState->CurrentState(), 1) << "not shown as a win";
        EXPECT_EQ(game::GameplayLogic::Instance().gameplayResult, 1);
        return result;
    }
    // After the result window's button: the main screen, the battle scene gone.
    void ExpectBackOnTheMainScreen() {
        EXPECT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr && Battle() == nullptr; }));
    }

    nlohmann::json account;
};

TEST_F(ScriptedBattleTest, TheFirstStagesGuidedBattleFromTheMainQuestToItsResultAndBack) {
    ASSERT_TRUE(BootToHome());
    Tap(ViewOf<game::UIMain>()->buttonQuest);
    auto* quest = UntilShown<game::UIMainQuest>();
    ASSERT_NE(quest, nullptr);
    Tap(quest->buttonGo);
    ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    EXPECT_EQ(Count(CmdCode::StartGameplayGuide), 1);

    auto* result = PlayToResult<game::UIBattleEnd>("StartGameplayGuide", "GameTurnGuide");
    ASSERT_NE(result, nullptr);
    Tap(result->buttonClose);
    ExpectBackOnTheMainScreen();
}

TEST_F(ScriptedBattleTest, TheFirstChallengeStageFromTheMainScreenToItsResultAndBack) {
    ASSERT_TRUE(BootToHome());
    Tap(ViewOf<game::UIMain>()->buttonChallenge);
    auto* challenge = UntilShown<game::UIChallenge>();
    ASSERT_NE(challenge, nullptr);
    Tap(challenge->buttonStart);
    ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    EXPECT_EQ(Count(CmdCode::StartGameplayChallenge), 1);

    auto* result = PlayToResult<game::UIBattleEndChallenge>("StartGameplayChallenge", "GameTurnChallenge");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->rewardResult->GetRewardObjects().size(),
              account["replies"]["GameTurnChallenge"].back()["rewards"].size());
    Tap(result->buttonClose2);
    ExpectBackOnTheMainScreen();
}

TEST_F(ScriptedBattleTest, TheFirstGoldDungeonStageFromTheExploreTabToItsResultAndBack) {
    ASSERT_TRUE(BootToHome());
    Tap(*ViewOf<game::UIMain>()->buttonExplore);
    auto* explore = UntilShown<game::UIExplore>();
    ASSERT_NE(explore, nullptr);
    Tap(explore->iconDungeon->buttonExplore.Get());
    auto* map = UntilShown<game::UIDungeonMap>();
    ASSERT_NE(map, nullptr);
    Tap(map->iconGold->button.Get());
    auto* stages = UntilShown<game::UIDungeonStage>();
    ASSERT_NE(stages, nullptr);
    ASSERT_TRUE(Until([&] { return !stages->stageList->VisibleCells().empty(); }, 2000));
    auto* first = dynamic_cast<game::DungeonStageCell*>(stages->stageList->VisibleCells().front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stageId, 1001);
    Tap(first->buttonChallenge.Get());
    auto* enter = UntilShown<game::UIDungeonEnter>();
    ASSERT_NE(enter, nullptr);
    Tap(enter->buttonGo);
    // The account holds stone tickets: the entry asks whether to use one.
    auto* useTicket = UntilShown<game::UIConfirm>();
    ASSERT_NE(useTicket, nullptr);
    Tap(useTicket->buttonOK);
    ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    EXPECT_EQ(Count(CmdCode::StartGameplayDungeon), 1);

    auto* result = PlayToResult<game::UIBattleEndDungeon>("StartGameplayDungeon", "GameTurnDungeon");
    ASSERT_NE(result, nullptr);
    Tap(result->buttonClose);
    ExpectBackOnTheMainScreen();
}

}  // namespace
