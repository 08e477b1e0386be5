#pragma once
// The training actions that are not battles: the combo-challenge rewards and the daily
// training-combat rank reward. Each request is sent once at a time; a second press while one
// is on its way sends nothing.

#include <cstdint>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"

namespace game {

class TrainLogic : public Singleton<TrainLogic> {
public:
    // Command 1201; on success the combo is marked taken and OnComboChallengeChanged fires.
    engine::Task<void> ReceiveComboReward(int32_t combo);
    // Command 1203; on success the reward is no longer waiting and
    // OnDailyCombatRankRewardChanged fires.
    engine::Task<void> ReceiveDailyCombatRankReward();
    // Some form lesson is still open (an id at or above the current one).
    bool HasFormLesson() const;

    // The achievement counter of the best combo.
    static constexpr int32_t MAX_COMBO_ACHIEVEMENT = 1;
    // The list's best combo takes the server's counter.
    void TakeMaxCombo();

    // The best combo the combo-challenge list shows.
    int32_t maxCombo = 0;
    // The best training-combat score, from the ranking reply.
    int64_t historyCombatDamage = 0;

private:
    bool comboInFlight = false;
    bool rankRewardInFlight = false;
};

}  // namespace game
