#pragma once
// The popups of the reward queue: what is queued, as plain data; the reward windows above the
// player layer turn it into their open parameters.

#include <cstdint>
#include <string>
#include <vector>

#include "game/player/RewardInfo.h"

namespace game {

enum class RewardUIType : int32_t {
    UI_LEVEL_UP = 0,
    UI_REWARD = 1,
};

// What one popup shows: the rewards (the window sorts them as it shows them) under an optional
// tip, or the player's level change.
struct RewardPopup {
    std::vector<RewardInfo> rewards;
    // Shown above the rewards; empty unless the opener sets it.
    std::string tip;
    int32_t fromLevel = 0;
    int32_t toLevel = 0;
};

struct RewardUIInfo {
    RewardUIType type = RewardUIType::UI_REWARD;
    RewardPopup popup;
};

}  // namespace game
