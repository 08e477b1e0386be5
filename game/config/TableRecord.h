#pragma once
// What every generated record class header needs: the field types, the containers of the
// lookups, the task type of Load, and the small result types that the rules of the tables
// return.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "game/config/TableContainers.h"
#include "game/config/TableFwd.h"

namespace game {

// What a passive skill type adds to: the attribute, and whether its value joins the
// attribute's multiplier (in 1/10000) or its base.
struct PassiveSkillEffect {
    int32_t attr = 0;
    bool multiplier = false;
};

// The coin purchase of energy that the player can make next: its price row (null when the
// table lacks it) and how many coin purchases are left today.
struct EnergyPurchase {
    const PropEnergyPrice* row = nullptr;
    int32_t left = 0;
};

}  // namespace game
