#pragma once
// What the battle flow needs of the subsystems that call it and that it returns to: the
// campaign (the next challenge stage, the story), the explore modes (the dungeon entry, the
// trial quick passes, their windows), the feature unlocks, the friends and the achievements.
// The composition root registers the implementation at start-up; until then Get() answers with
// NullBattleFlowNeighboursPort (nothing unlocked, no progress, no friends). Main thread only.

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "CmdGameplay.pb.h"
#include "engine/core/Task.h"
#include "game/core/Service.h"
#include "game/protocol/Proto.h"

namespace game {

class NullBattleFlowNeighboursPort;

class BattleFlowNeighboursPort : public Service<BattleFlowNeighboursPort> {
public:
    using Null = NullBattleFlowNeighboursPort;
    virtual ~BattleFlowNeighboursPort() = default;

    // The feature gate by challenge progress; shows text 2803 with `speed` when locked.
    virtual bool IsUnlockWithMessage(int32_t funcId, int32_t speed) = 0;
    // The next challenge stage to play.
    virtual int32_t GetCurrentChallengeStage() = 0;
    // Whether the chosen dungeon entry uses the ticket item.
    virtual bool DungeonUseItem() = 0;
    // One more trial quick pass used today.
    virtual void AddTrialQuickPass() = 0;
    // The dungeon-stage window's tab, when that window is open.
    virtual void UpdateDungeonStageTab() = 0;
    // A guide battle is over: the story that started it goes on.
    virtual void ContinuePlot() = 0;
    // The tutorial's falling beads of its own battle.
    virtual void SetGuideFallBeads(const Proto::CmdStartGameplayGuideRspMsg& reply) = 0;
    // The window a mode returns to after the main screen (training combat, dungeon stages,
    // trial, form lessons, combo challenge).
    virtual void OpenModeWindow(int32_t battleType) = 0;
    // The mode window's unlock animation (form lessons, combo challenge), once it has loaded.
    virtual engine::Task<void> PlayModeUnlock(int32_t battleType) = 0;
    // The best combo the server recorded, and the one the combo-challenge window knows.
    virtual int64_t ServerMaxCombo() = 0;
    virtual int32_t WindowMaxCombo() = 0;
    virtual bool IsFriend(int64_t playerId) = 0;
    // The friend gifts taken today (30 a day at most).
    virtual int32_t TakeGiftTimes() = 0;
    // Sends a friend request; its reply is not looked at.
    virtual void RequestFriend(int64_t playerId) = 0;
    // The best training-combat damage.
    virtual int64_t HistoryCombatDamage() = 0;
    // Result windows: a next challenge stage the player may enter now (level and energy), a
    // next trial floor, a next form lesson after `lessonId`.
    virtual bool CanEnterNextChallengeStage() = 0;
    // The difficulty (1 normal, 2 hard, 3 hell) of the stage after the highest challenge stage
    // passed; 0 when there is none.
    virtual int32_t NextChallengeStageDifficulty() = 0;
    virtual bool HasNextTrialStage() = 0;
    virtual bool HasNextFormLesson(int32_t lessonId) = 0;
    // The lesson progress moves on by one.
    virtual void AdvanceFormLesson() = 0;
    // The lesson's name and text.
    virtual std::pair<std::string, std::string> FormLessonTexts(int32_t lessonId) = 0;
    // The dungeon stage's three conditions as (condition, parameter).
    virtual std::vector<std::pair<int32_t, int32_t>> DungeonConditions(int32_t dungeonStageId) = 0;
    // The after-battle prompt to befriend the assist player, which sets addFriendAskEnd when
    // one of its buttons closes it; false when no prompt could open.
    virtual bool OpenAddFriendConfirm() = 0;
    // The prompt is still open (closed by anything else, the wait for it ends too).
    virtual bool IsAddFriendConfirmOpen() = 0;
};

// No neighbours: every feature locked (without a message), no stage, lesson or floor next, no
// friend, no prompt; a mode's window and its unlock show nothing.
class NullBattleFlowNeighboursPort final : public BattleFlowNeighboursPort {
public:
    bool IsUnlockWithMessage(int32_t, int32_t) override { return false; }
    int32_t GetCurrentChallengeStage() override { return 0; }
    bool DungeonUseItem() override { return false; }
    void AddTrialQuickPass() override {}
    void UpdateDungeonStageTab() override {}
    void ContinuePlot() override {}
    void SetGuideFallBeads(const Proto::CmdStartGameplayGuideRspMsg&) override {}
    void OpenModeWindow(int32_t) override {}
    engine::Task<void> PlayModeUnlock(int32_t) override { return engine::CompletedTask(); }
    int64_t ServerMaxCombo() override { return 0; }
    int32_t WindowMaxCombo() override { return 0; }
    bool IsFriend(int64_t) override { return false; }
    int32_t TakeGiftTimes() override { return 0; }
    void RequestFriend(int64_t) override {}
    int64_t HistoryCombatDamage() override { return 0; }
    bool CanEnterNextChallengeStage() override { return false; }
    int32_t NextChallengeStageDifficulty() override { return 0; }
    bool HasNextTrialStage() override { return false; }
    bool HasNextFormLesson(int32_t) override { return false; }
    void AdvanceFormLesson() override {}
    std::pair<std::string, std::string> FormLessonTexts(int32_t) override { return {}; }
    std::vector<std::pair<int32_t, int32_t>> DungeonConditions(int32_t) override { return {}; }
    bool OpenAddFriendConfirm() override { return false; }
    bool IsAddFriendConfirmOpen() override { return false; }
};

}  // namespace game
