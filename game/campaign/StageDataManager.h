#pragma once
// The client copy of the campaign progress and of the player's energy: loaded at the join
// (command 700) and again at each new game day (the day's energy purchases start anew),
// energy replaced by push 706. Energy is the stored value plus one point per regeneration
// interval since the server's last update, by the device clock.

#include <cstdint>
#include <set>

#include "CmdStage.pb.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"
#include "game/protocol/Proto.h"

namespace game {

class StageDataManager : public BaseDataManager<StageDataManager>, public IDayChangeHandler {
public:
    engine::Task<bool> LoadData() override;
    // Logout: the next account starts from nothing (no progress, no energy).
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnEnergyChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();

    void UpdateEnergy(const Proto::CmdPushEnergyUpdateRspMsg& msg);

    // The price of that stage has been paid.
    bool IsStageUnlocked(int32_t stageId) const { return unlockedStages.count(stageId) > 0; }
    // 2 passed, 1 price paid, 0 the stage right after the last passed one, -1 any later stage.
    int32_t GetPlotState(int32_t stageId) const;
    bool IsPlotRewardReceived(int32_t rewardId) const { return receivedPlotRewards.count(rewardId) > 0; }
    void AddReceivedPlotReward(int32_t rewardId) { receivedPlotRewards.insert(rewardId); }
    // Records the paid price and fires OnStageChanged.
    void UnlockStage(int32_t stageId);

    int32_t MaxEnergy() const;
    // Seconds per regenerated point.
    int32_t EnergyUpdateInterval() const;
    int32_t Energy() const;

    int32_t StageId = 0;
    int32_t ChallengeStageId = 0;
    std::set<int32_t> unlockedStages;
    std::set<int32_t> receivedPlotRewards;
    int32_t challengeProgressLastReward = 0;
    int32_t energy = 0;
    int64_t energyUpdateTime = 0;  // device ms at which `energy` was exact
    int32_t energyBuyTimes = 0;

private:
    bool MonthCard() const;
    // Bumped by ClearData: a load that was out at logout is not applied to the next account.
    uint64_t generation = 0;
};

}  // namespace game
