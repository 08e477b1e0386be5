#pragma once
// What the battle scene needs of the battle flow, which prepares, starts and ends every battle
// and owns the in-battle and result windows: the state of the current battle, the result
// hand-off, the battle lines and the windows. The composition root registers the battle flow's
// implementation at start-up; until then Get() answers with NullBattleFlowPort (no battle, no
// window). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "CmdGameplay.pb.h"
#include "engine/core/Task.h"
#include "game/core/Service.h"
#include "game/player/RewardInfo.h"
#include "game/protocol/Proto.h"

namespace game {

class NullBattleFlowPort;

class BattleFlowPort : public Service<BattleFlowPort> {
public:
    using Null = NullBattleFlowPort;
    virtual ~BattleFlowPort() = default;

    // ---- the current battle --------------------------------------------------------------
    // A BATTLE_TYPE_ value, 0 while a team is only edited.
    virtual int32_t BattleType() = 0;
    // True once the battle's start reply has been accepted; the board takes no input before.
    virtual bool GameStart() = 0;
    // 1 to 3: the time scale while battle animations play.
    virtual int32_t PlaySpeed() = 0;
    // Reads the stored play speed.
    virtual void LoadPlaySpeed() = 0;
    // The list the result windows show; the scene empties it at every battle end.
    virtual std::vector<RewardInfo>& Rewards() = 0;
    // The three condition flags of the last dungeon win, in order.
    virtual void SetConditions(std::vector<bool> conditions) = 0;
    // The training-combat damage total.
    virtual int64_t TotalDamage() = 0;
    virtual void SetTotalDamage(int64_t total) = 0;
    // The end data of the last main-stage result push (217).
    virtual void SetGameEndData(const Proto::GameEndDataMainStage& data) = 0;

    // ---- result hand-off: each stores the result and opens its result window -------------
    virtual void ShowBattleEnd(int32_t result) = 0;
    virtual void ShowBattleEndChallenge(int32_t result) = 0;
    virtual void ShowBattleEndDungeon(int32_t result) = 0;
    virtual void ShowBattleEndTrial(int32_t result) = 0;
    virtual void ShowBattleEndLesson(int32_t result) = 0;
    // Leaves the battle as the in-battle settings' quit does (a turn whose outcome is unknown).
    virtual void LeaveBattle() = 0;

    // ---- battle lines: a dialog id, or 0 for none ------------------------------------------
    virtual int32_t GetBattleDialog(int32_t pos, int32_t heroId, int32_t type) = 0;
    virtual int32_t GetMonsterBattleDialog(int32_t pos, int32_t monsterId, int32_t type) = 0;

    // ---- the in-battle windows --------------------------------------------------------------
    virtual void OpenBattleWindow() = 0;
    virtual void CloseBattleWindow() = 0;
    virtual bool IsBattleWindowOpen() = 0;
    // The battle window's mask over its controls.
    virtual void ShowBattleMask(bool shown) = 0;
    virtual void ShowStartBattleEffect() = 0;
    virtual void UpdateRound(int32_t round) = 0;
    virtual void ClearDialogBubbles() = 0;
    // Shows the line (and the lines it links to) as a speech bubble over stand `pos` of
    // `side`; completes when the bubble has gone, or at once when it stays on screen.
    virtual engine::Task<void> BubbleDialog(int32_t side, int32_t pos, int32_t dialogId) = 0;
    // The combo-challenge window's counter.
    virtual void UpdateComboChallenge(int32_t combo) = 0;
    // The training-combat window's score.
    virtual void UpdateTrainCombatScore(int64_t score) = 0;

    // ---- the team setup's drag over the friend stands, before a battle starts --------------
    virtual void OnTeamStartDrag() = 0;
    virtual void OnTeamDrag() = 0;
    virtual void OnTeamEndDrag() = 0;
};

// No battle flow: no battle is prepared or running, no window opens, no line is spoken.
class NullBattleFlowPort final : public BattleFlowPort {
public:
    int32_t BattleType() override { return 0; }
    bool GameStart() override { return false; }
    int32_t PlaySpeed() override { return 1; }
    void LoadPlaySpeed() override {}
    // Empty at every call: nothing a caller puts in survives to the next.
    std::vector<RewardInfo>& Rewards() override {
        rewards.clear();
        return rewards;
    }
    void SetConditions(std::vector<bool>) override {}
    int64_t TotalDamage() override { return 0; }
    void SetTotalDamage(int64_t) override {}
    void SetGameEndData(const Proto::GameEndDataMainStage&) override {}
    void ShowBattleEnd(int32_t) override {}
    void ShowBattleEndChallenge(int32_t) override {}
    void ShowBattleEndDungeon(int32_t) override {}
    void ShowBattleEndTrial(int32_t) override {}
    void ShowBattleEndLesson(int32_t) override {}
    void LeaveBattle() override {}
    int32_t GetBattleDialog(int32_t, int32_t, int32_t) override { return 0; }
    int32_t GetMonsterBattleDialog(int32_t, int32_t, int32_t) override { return 0; }
    void OpenBattleWindow() override {}
    void CloseBattleWindow() override {}
    bool IsBattleWindowOpen() override { return false; }
    void ShowBattleMask(bool) override {}
    void ShowStartBattleEffect() override {}
    void UpdateRound(int32_t) override {}
    void ClearDialogBubbles() override {}
    engine::Task<void> BubbleDialog(int32_t, int32_t, int32_t) override { return engine::CompletedTask(); }
    void UpdateComboChallenge(int32_t) override {}
    void UpdateTrainCombatScore(int64_t) override {}
    void OnTeamStartDrag() override {}
    void OnTeamDrag() override {}
    void OnTeamEndDrag() override {}

private:
    std::vector<RewardInfo> rewards;
};

}  // namespace game
