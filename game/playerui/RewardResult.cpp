/*
 * Sorts the caller's rewards in place, shows the heading only when there are some, and fills the
 * grid.
 */
#include "game/playerui/RewardResult.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/player/RewardLogic.h"

namespace game {

void RewardResult::SetRewards(std::vector<RewardInfo>& rewards) {
    RewardLogic::Instance().SortRewardList(rewards);
    if (engine::GameObject* shown = heading.Get()) shown->SetActive(!rewards.empty());
    RewardGridView* grid = rewardList.Get();
    if (!grid) return;
    // An empty list still asks for one cell per row, and a long one stops at MAX_CELLS_PER_ROW.
    grid->MaxCellCount(std::clamp(static_cast<int32_t>(rewards.size()), 1, MAX_CELLS_PER_ROW));
    grid->UpdateContents(rewards);
}

std::vector<RewardObject> RewardResult::GetRewardObjects() const {
    const RewardGridView* grid = rewardList.Get();
    return grid ? grid->GetRewardObjects() : std::vector<RewardObject>{};
}

}  // namespace game
