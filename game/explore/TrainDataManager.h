#pragma once
// The client's copy of the player's training data and the trial-tower counters, filled by
// command 1200 at the join and again at each new game day (the day's quick passes start
// anew); in between the counters change only through the training and trial actions.

#include <cstdint>
#include <set>

#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"

namespace game {

class TrainDataManager : public BaseDataManager<TrainDataManager>, public IDayChangeHandler {
public:
    // Command 1200 without a body; any result but 0 fails and changes nothing.
    engine::Task<bool> LoadData() override;
    // Logout: every field back to its start, so the next account sees none of this one's.
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnTrialChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();

    bool IsComboRewardReceived(int32_t combo) const { return receivedComboReward.contains(combo); }
    void UpdateComboRewardReceived(int32_t combo) { receivedComboReward.insert(combo); }

    int32_t FormLessonId() const { return formLessonId; }
    void SetFormLessonId(int32_t id) { formLessonId = id; }

    // Trial quick passes: two free a day plus each one bought; at most three bought, each
    // 20 dearer than the last (20, 40, 60).
    int32_t TrialQuickPassLeft() const { return trialQuickPassBuyCount - trialQuickPassCount + 2; }
    int32_t TrialQuickPassBuyLeft() const { return 3 - trialQuickPassBuyCount; }
    int32_t TrialQuickPassPrice() const { return 20 * trialQuickPassBuyCount + 20; }

    std::set<int32_t> receivedComboReward;
    int32_t dailyCombatRank = 0;
    bool hasCombatRankReward = false;
    int32_t trialStageId = 0;
    int32_t trialQuickPassCount = 0;
    int32_t trialQuickPassBuyCount = 0;
    int32_t trialQuickPassLastReward = 0;

private:
    int32_t formLessonId = 0;
    uint64_t generation = 0;
};

}  // namespace game
