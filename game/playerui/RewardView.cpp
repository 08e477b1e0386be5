/*
 * Sorts the caller's list, then sizes and fills the grid from it, so list and cells share one
 * order.
 */
#include "game/playerui/RewardView.h"

#include "game/player/RewardLogic.h"

namespace game {

void RewardView::SetRewards(std::vector<RewardInfo>& rewards) {
    RewardLogic::Instance().SortRewardList(rewards);
    RewardGridView* grid = rewardList.Get();
    if (!grid) return;
    const auto count = static_cast<int32_t>(rewards.size());
    // Reaching maxSize already scrolls: with 3, two rewards stand still and three scroll.
    LayOutGrid(*grid, count >= maxSize, count);
    grid->UpdateContents(rewards);
}

std::vector<RewardObject> RewardView::GetRewardObjects() const {
    const RewardGridView* grid = rewardList.Get();
    return grid ? grid->GetRewardObjects() : std::vector<RewardObject>{};
}

}  // namespace game
