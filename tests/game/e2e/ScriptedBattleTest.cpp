// The sample account's scripted battles, played as a player plays them: from the window the
// mode starts in (the main screen, the explore hub, the training map) through the team setup
// where the mode has one, the start, each scripted turn dragged along the route it was written
// for (a trial plays its turns by itself), to the result window and back; the combo challenge,
// which has no result, to its back button. Before the client is asked to show a turn, the scripted replies
// are replayed on a model of the board, so a script that no real board could produce fails
// here with the fault named; after each turn the client's board must equal the model's.

#include <algorithm>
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
#include "game/core/StringUtils.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/UIChallenge.h"
#include "game/explore/UIComboChallenge.h"
#include "game/explore/UIDungeonEnter.h"
#include "game/explore/UIDungeonMap.h"
#include "game/explore/UIDungeonStage.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UITrainCombat.h"
#include "game/explore/UITrainMap.h"
#include "game/explore/UITrial.h"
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
    // ... and the window of the mode open over it again.
    template <class W>
    void ExpectBackIn() {
        ExpectBackOnTheMainScreen();
        EXPECT_NE(UntilShown<W>(), nullptr);
    }
    // The explore hub from the main screen's tab.
    game::UIExploreCtrl* OpenExplore() {
        Tap(*ViewOf<game::UIMain>()->buttonExplore);
        return UntilShown<game::UIExplore>();
    }
    // The training map from the hub's training icon.
    game::UITrainMapCtrl* OpenTrainMap() {
        game::UIExploreCtrl* explore = OpenExplore();
        if (!explore) return nullptr;
        Tap(explore->iconTrain->buttonExplore.Get());
        return UntilShown<game::UITrainMap>();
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

// The combo challenge has no end of its own: its scripted moves are played, and its back
// button leaves it for its window.
TEST_F(ScriptedBattleTest, TheComboChallengeFromTheTrainingMapThroughItsMovesAndBack) {
    ASSERT_TRUE(BootToHome());
    auto* map = OpenTrainMap();
    ASSERT_NE(map, nullptr);
    Tap(map->iconComboChallenge->button.Get());
    auto* combo = UntilShown<game::UIComboChallenge>();
    ASSERT_NE(combo, nullptr);
    Tap(combo->buttonChallenge);
    auto* battle = UntilShown<game::UIBattleComboChallenge>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(Count(CmdCode::StartGameplayComboChallenge), 1);

    std::string fault;
    BoardModel model = BoardModel::FromBeads(account["replies"]["StartGameplayComboChallenge"]["beads"], &fault);
    ASSERT_EQ(fault, "");
    PlayScriptedTurns(account, "GameTurnComboChallenge", model, [this] {
        game::Gameplay* scene = Battle();
        return scene && scene->inStage && scene->phase == game::GamePhase::Prepare;
    });
    // The window counts the groups of the best move, as the server scored it.
    int32_t best = 0;
    for (const auto& turn : account["replies"]["GameTurnComboChallenge"]) best = std::max(best, turn.value("combo", 0));
    battle = ViewOf<game::UIBattleComboChallenge>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->textCurrentCombo->Text(), "连消数：【" + game::StringUtils::ToChineseNum(best) + "】");
    Tap(battle->buttonBack);
    ExpectBackIn<game::UIComboChallenge>();
}

TEST_F(ScriptedBattleTest, TrainingCombatFromItsWindowToItsResultAndBack) {
    ASSERT_TRUE(BootToHome());
    auto* map = OpenTrainMap();
    ASSERT_NE(map, nullptr);
    Tap(map->iconTrainCombat->button.Get());
    auto* combat = UntilShown<game::UITrainCombat>();
    ASSERT_NE(combat, nullptr);
    Tap(combat->buttonChallenge);
    ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    EXPECT_EQ(Count(CmdCode::StartGameplayTrainCombat), 1);
    EXPECT_NE(ViewOf<game::UIBattleTrainCombat>(), nullptr);

    auto* result = PlayToResult<game::UIBattleEnd>("StartGameplayTrainCombat", "GameTurnTrainCombat");
    ASSERT_NE(result, nullptr);
    // The score is the damage the battle played.
    EXPECT_EQ(game::GameplayLogic::Instance().totalDamage, 640 + 1740);
    EXPECT_EQ(result->rewardResult->GetRewardObjects().size(),
              account["replies"]["GameTurnTrainCombat"].back()["rewards"].size());
    Tap(result->buttonClose);
    ExpectBackIn<game::UITrainCombat>();
}

TEST_F(ScriptedBattleTest, TheTrialsNextFloorFromItsRowToItsResultAndBack) {
    ASSERT_TRUE(BootToHome());
    auto* explore = OpenExplore();
    ASSERT_NE(explore, nullptr);
    Tap(explore->iconTrial->buttonExplore.Get());
    auto* trial = UntilShown<game::UITrial>();
    ASSERT_NE(trial, nullptr);
    // The list opens on the highest floor passed; the row above it is the one to climb.
    const int32_t next = game::TrainDataManager::Instance().trialStageId + 1;
    game::TrialStageCell* row = nullptr;
    ASSERT_TRUE(Until([&] {
        for (auto* cell : trial->stageList->VisibleCells())
            if (auto* floor = dynamic_cast<game::TrialStageCell*>(cell); floor && floor->floor == next) row = floor;
        return row != nullptr;
    }));
    Tap(row->buttonChallenge.Get());
    ASSERT_NO_FATAL_FAILURE(StartFromTeamSetup());
    EXPECT_EQ(Count(CmdCode::StartGameplayTrial), 1);

    // Not operable: the turns come one after another without a drag, until the win.
    auto* result = UntilShown<game::UIBattleEndTrial>(60000);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Count(CmdCode::GameTurnTrial), static_cast<int>(account["replies"]["GameTurnTrial"].size()));
    EXPECT_EQ(result->resultState->CurrentState(), 1) << "not shown as a win";
    EXPECT_EQ(game::TrainDataManager::Instance().trialStageId, next);
    EXPECT_EQ(result->rewardResult->GetRewardObjects().size(),
              account["replies"]["GameTurnTrial"].back()["rewards"].size());
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0) << "the battle logged an error";
    Tap(result->buttonClose2);
    ExpectBackIn<game::UITrial>();
}

}  // namespace
