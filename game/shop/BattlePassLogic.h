#pragma once
// The battle pass's requests, the task "go to" jumps and the task condition text. A claim or a
// purchase changes nothing here on success: the new levels and task states come by push 3201.
// Each request kind has one request out at a time (a double tap sends once).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"

namespace game {

class BattlePassLogic : public BaseLogic<BattlePassLogic> {
public:
    // Command 3202: whatever the server counts as claimable.
    engine::Task<void> ReceiveBattlePassReward();
    // Command 3203; a reply with levelUp plays the pass window's level-up.
    engine::Task<void> CompleteBattlePassTask(int32_t taskId);
    // Command 3205; as 3203.
    engine::Task<void> CompleteAllBattlePassTask();
    // Command 3204 for `levels` more levels (1 … 50 − level); success plays the level-up.
    engine::Task<void> BuyBattlePassLevel(int32_t levels);

    // JumpUI with the task row's jump; nothing for a task without a row.
    void BattlePassGoto(int32_t taskId);
    // The task's condition text with its target; empty without a row.
    std::string GetBattlePassString(int32_t taskId) const;

    // The loaded pass window's level-up effect; the window sets it and clears it on close.
    std::function<void()> playLevelUp;

private:
    void PlayLevelUp();
    bool receiving = false;
    bool completing = false;
    bool buying = false;
};

}  // namespace game
