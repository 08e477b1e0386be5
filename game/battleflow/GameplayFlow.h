#pragma once
// The battle flow as the battle scene sees it (BattleFlowPort): the controller's state, the
// result hand-off, the battle lines and the in-battle windows. Registered at start-up with the
// in-battle window, together with the session's port into the battle flow (the tutorial
// battle of the join, the logout clearing, the short way out of a battle).
// GameplayDataManager empties the controller when the data managers are cleared at logout.

#include <cstdint>
#include <vector>

#include "game/battle/BattleFlowPort.h"
#include "game/core/BaseDataManager.h"

namespace game {

class GameplayFlow : public BattleFlowPort {
public:
    int32_t BattleType() override;
    bool GameStart() override;
    int32_t PlaySpeed() override;
    void LoadPlaySpeed() override;
    std::vector<RewardInfo>& Rewards() override;
    void SetConditions(std::vector<bool> conditions) override;
    int64_t TotalDamage() override;
    void SetTotalDamage(int64_t total) override;
    void SetGameEndData(const Proto::GameEndDataMainStage& data) override;
    void ShowBattleEnd(int32_t result) override;
    void ShowBattleEndChallenge(int32_t result) override;
    void ShowBattleEndDungeon(int32_t result) override;
    void ShowBattleEndTrial(int32_t result) override;
    void ShowBattleEndLesson(int32_t result) override;
    void LeaveBattle() override;
    int32_t GetBattleDialog(int32_t pos, int32_t heroId, int32_t type) override;
    int32_t GetMonsterBattleDialog(int32_t pos, int32_t monsterId, int32_t type) override;
    void OpenBattleWindow() override;
    void CloseBattleWindow() override;
    bool IsBattleWindowOpen() override;
    void ShowBattleMask(bool shown) override;
    void ShowStartBattleEffect() override;
    void UpdateRound(int32_t round) override;
    void ClearDialogBubbles() override;
    engine::Task<void> BubbleDialog(int32_t side, int32_t pos, int32_t dialogId) override;
    void UpdateComboChallenge(int32_t combo) override;
    void UpdateTrainCombatScore(int64_t score) override;
    void OnTeamStartDrag() override;
    void OnTeamDrag() override;
    void OnTeamEndDrag() override;

    // The battle scene's port and the session's.
    static void RegisterAll();
};

// Empties the battle controller at logout.
class GameplayDataManager : public BaseDataManager<GameplayDataManager> {
public:
    engine::Task<bool> LoadData() override { co_return true; }
    void ClearData() override;
};

}  // namespace game
