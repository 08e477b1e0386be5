#pragma once
// Recording stand-ins for the battle scene's and the battle flow's ports, for tests that test
// one class alone (the battle scene, the battle controller): they keep values in memory and
// record what they were asked. Tests of paths across subsystems use the production composition
// instead. The fuzz targets and benchmarks of the battle scene use them too.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CmdGameplay.pb.h"
#include "engine/core/Task.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"

namespace testsupport {

// The battle flow's state in memory, and windows that only record what they were asked to
// show: for tests of the battle scene alone.
class RecordingBattleFlow : public game::BattleFlowPort {
public:
    int32_t battleType = 0;
    bool gameStart = false;
    int32_t playSpeed = 2;
    std::vector<game::RewardInfo> rewards;
    std::vector<bool> conditions;
    int64_t totalDamage = 0;
    std::optional<game::Proto::GameEndDataMainStage> gameEndData;
    // The last result handed over, and the result window it opened ("" before).
    int32_t gameplayResult = 0;
    std::string resultWindow;
    bool battleWindowOpen = false;
    bool maskShown = false;
    int32_t shownRound = 0;
    int32_t shownCombo = 0;
    int64_t shownScore = 0;
    int32_t startEffects = 0;
    int32_t battlesLeft = 0;
    // Runs first whenever the mask is shown or hidden (a test's fault in the replay).
    std::function<void()> onMask;

    int32_t BattleType() override { return battleType; }
    bool GameStart() override { return gameStart; }
    int32_t PlaySpeed() override { return playSpeed; }
    void LoadPlaySpeed() override {}
    std::vector<game::RewardInfo>& Rewards() override { return rewards; }
    void SetConditions(std::vector<bool> value) override { conditions = std::move(value); }
    int64_t TotalDamage() override { return totalDamage; }
    void SetTotalDamage(int64_t total) override { totalDamage = total; }
    void SetGameEndData(const game::Proto::GameEndDataMainStage& data) override { gameEndData = data; }

    void ShowBattleEnd(int32_t result) override { Hand(result, "UIBattleEnd"); }
    void ShowBattleEndChallenge(int32_t result) override { Hand(result, "UIBattleEndChallenge"); }
    void ShowBattleEndDungeon(int32_t result) override { Hand(result, "UIBattleEndDungeon"); }
    void ShowBattleEndTrial(int32_t result) override { Hand(result, "UIBattleEndTrial"); }
    void ShowBattleEndLesson(int32_t result) override { Hand(result, "UIBattleEndLesson"); }
    void LeaveBattle() override { ++battlesLeft; }

    // A weighted draw among the character's lines of that type.
    int32_t GetBattleDialog(int32_t pos, int32_t heroId, int32_t type) override;
    int32_t GetMonsterBattleDialog(int32_t pos, int32_t monsterId, int32_t type) override;

    void OpenBattleWindow() override { battleWindowOpen = true; }
    void CloseBattleWindow() override { battleWindowOpen = false; }
    bool IsBattleWindowOpen() override { return battleWindowOpen; }
    void ShowBattleMask(bool shown) override {
        if (onMask) onMask();
        maskShown = shown;
    }
    void ShowStartBattleEffect() override { ++startEffects; }
    void UpdateRound(int32_t round) override { shownRound = round; }
    void ClearDialogBubbles() override {}
    engine::Task<void> BubbleDialog(int32_t side, int32_t pos, int32_t dialogId) override;
    void UpdateComboChallenge(int32_t combo) override { shownCombo = combo; }
    void UpdateTrainCombatScore(int64_t score) override { shownScore = score; }

    void OnTeamStartDrag() override {}
    void OnTeamDrag() override {}
    void OnTeamEndDrag() override {}

private:
    void Hand(int32_t result, std::string window) {
        gameplayResult = result;
        resultWindow = std::move(window);
    }
};


// The progress and settings in memory, and the tutorial signals recorded: for tests of the
// battle scene alone.
class RecordingBattleWorld : public game::BattleWorldPort {
public:
    // The conditions reported, in order.
    std::vector<int32_t> reportedSteps;
    bool showHint = true;
    bool showValid = false;
    bool confirmSkill = false;
    int32_t challengeStageId = 0;
    int32_t trialStageId = 0;
    int32_t dungeonType = 0;
    int32_t dungeonStageId = 0;
    std::map<int32_t, int32_t> dungeonCounts;
    std::map<int32_t, game::DungeonStageRecord> dungeonStages;

    void CheckNextStep(int32_t stepCond) override { reportedSteps.push_back(stepCond); }
    bool IsNextStepCond(int32_t) override { return false; }
    void JumpToGuide(int32_t) override {}
    void RunGuideStep() override {}
    // A tutorial runs the battle (the tutorial tests' battles); off, a guided battle entered
    // from its quest.
    bool inGuide = true;
    bool InGuide() override { return inGuide; }
    // The tutorial overlay's mask, shown until the battle hides it.
    bool guideMaskShown = true;
    bool HideGuideMask() override { return std::exchange(guideMaskShown, false); }
    void ShowGuideMask() override { guideMaskShown = true; }
    bool ShowHint() override { return showHint; }
    bool ShowValid() override { return showValid; }
    bool ConfirmSkill() override { return confirmSkill; }
    int32_t ChallengeStageId() override { return challengeStageId; }
    void SetChallengeStageId(int32_t id) override { challengeStageId = id; }
    int32_t TrialStageId() override { return trialStageId; }
    void SetTrialStageId(int32_t id) override { trialStageId = id; }
    int32_t DungeonType() override { return dungeonType; }
    int32_t DungeonStageId() override { return dungeonStageId; }
    void AddDungeonCount(int32_t type) override;
    std::optional<game::DungeonStageRecord> GetDungeonStage(int32_t id) override;
    void SetDungeonStage(const game::DungeonStageRecord& record) override { dungeonStages[record.dungeonStageId] = record; }
    std::string FrontSkillEffectText(int32_t skillId, int32_t skillLevel) override;
};


// The battle flow's neighbours in memory: everything unlocked, no window opened, and what it
// was asked to do recorded. For tests of the battle flow alone.
class RecordingBattleFlowNeighboursPort : public game::BattleFlowNeighboursPort {
public:
    bool unlocked = true;
    int32_t currentChallengeStage = 1;
    bool useItem = false;
    int32_t trialQuickPasses = 0;
    int64_t serverMaxCombo = 0;
    int32_t windowMaxCombo = 0;
    std::vector<int64_t> friends;
    // What it was asked to do, in order ("ModeWindow 5", "ContinuePlot", ...).
    std::vector<std::string> calls;
    std::vector<int32_t> guideFallBeads;

    bool IsUnlockWithMessage(int32_t funcId, int32_t speed) override;
    int32_t GetCurrentChallengeStage() override { return currentChallengeStage; }
    bool DungeonUseItem() override { return useItem; }
    void AddTrialQuickPass() override { ++trialQuickPasses; }
    void UpdateDungeonStageTab() override { calls.emplace_back("UpdateDungeonStageTab"); }
    void ContinuePlot() override { calls.emplace_back("ContinuePlot"); }
    void SetGuideFallBeads(const game::Proto::CmdStartGameplayGuideRspMsg& reply) override;
    void OpenModeWindow(int32_t battleType) override { calls.push_back("ModeWindow " + std::to_string(battleType)); }
    engine::Task<void> PlayModeUnlock(int32_t battleType) override;
    int64_t ServerMaxCombo() override { return serverMaxCombo; }
    int32_t WindowMaxCombo() override { return windowMaxCombo; }
    bool IsFriend(int64_t playerId) override;
    int32_t takeGiftTimes = 0;
    int32_t TakeGiftTimes() override { return takeGiftTimes; }
    void RequestFriend(int64_t playerId) override { calls.push_back("RequestFriend " + std::to_string(playerId)); }
    // Whether a prompt opens; without the social screens none does.
    bool promptOpens = false;
    bool promptOpen = false;
    bool OpenAddFriendConfirm() override {
        calls.emplace_back("AddFriendConfirm");
        promptOpen = promptOpens;
        return promptOpens;
    }
    bool IsAddFriendConfirmOpen() override { return promptOpen; }
    int64_t historyCombatDamage = 0;
    bool nextChallengeStage = true;
    int32_t nextChallengeDifficulty = 1;
    bool nextTrialStage = true;
    int32_t lastFormLesson = 0;
    int32_t formLessonId = 1;
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> dungeonConditions;
    int64_t HistoryCombatDamage() override { return historyCombatDamage; }
    bool CanEnterNextChallengeStage() override { return nextChallengeStage; }
    int32_t NextChallengeStageDifficulty() override { return nextChallengeDifficulty; }
    bool HasNextTrialStage() override { return nextTrialStage; }
    bool HasNextFormLesson(int32_t lessonId) override { return lessonId < lastFormLesson; }
    void AdvanceFormLesson() override { ++formLessonId; }
    std::pair<std::string, std::string> FormLessonTexts(int32_t) override { return {}; }
    std::vector<std::pair<int32_t, int32_t>> DungeonConditions(int32_t dungeonStageId) override;
};


}  // namespace testsupport
