#pragma once
// Claims of achievement task levels: one level of one task, or everything claimable. Success
// changes nothing here: the new levels come by push 1502. One claim at a time.

#include <cstdint>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"

namespace game {

class AchievementLogic : public BaseLogic<AchievementLogic> {
public:
    // Command 1503.
    engine::Task<void> CompleteAchievementTask(int32_t taskId);
    // Command 1504.
    engine::Task<void> CompleteAllAchievementTask();

private:
    bool claiming = false;
};

}  // namespace game
