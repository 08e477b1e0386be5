#pragma once
// What the player does with side commissions: go to one from a map marker or a list cell,
// accept, complete, give up, take the day's activeness reward, and the end of a commission's
// story. The server decides every change; each request acts on result 0 only. A request for
// a commission that already has one out is dropped, so a double tap sends one.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"

namespace game {

struct PropCommission;
struct PropCommissionLevel;

class CommissionLogic : public BaseLogic<CommissionLogic> {
public:
    static const PropCommissionLevel* LevelRow(int32_t commissionId, int32_t level);

    // The level row's target; 0 when the row is missing.
    int32_t GetCommissionCompleteValue(int32_t commissionId, int32_t level) const;
    // The condition text with the target (and first parameter) filled in; the commission's
    // own text when the level has no row; empty for an unknown commission.
    std::string GetCommissionCompleteString(int32_t commissionId, int32_t level) const;

    // A marker (fromPlot true) or a list cell (false) was used.
    void CommissionGo(bool fromPlot, int32_t commissionId);
    // A story commission starts its start story; any other jumps to where its target is pursued.
    void CommissionGoto(int32_t commissionId, int32_t level);

    engine::Task<void> AcceptCommission(int32_t commissionId);
    engine::Task<void> CompleteCommission(int32_t commissionId);
    engine::Task<void> GiveUpCommission(int32_t commissionId);
    engine::Task<void> TakeDailyActiveReward();
    // A story in commission mode has ended.
    engine::Task<void> OnEndCommissionPlot(int32_t commissionId);

    // The open map window's level-up animation of a commission marker (from level, to level);
    // set while the map window is loaded.
    std::function<engine::Task<void>(int32_t commissionId, int32_t fromLevel, int32_t toLevel)> playCommissionUpLevel;

private:
    static void StartCommissionPlot(int32_t commissionId, int32_t plotId);
    std::set<int32_t> pending;
    bool rewardPending = false;
};

}  // namespace game
