/*
 * Sorts the caller's previews, even without a grid, then lays the grid out before filling it.
 */
#include "game/playerui/RewardPreview.h"

#include "game/player/RewardLogic.h"

namespace game {

void RewardPreview::SetRewards(std::vector<RewardPreviewInfo>& rewards) {
    RewardLogic::Instance().SortRewardPreviewList(rewards);
    RewardPreviewGridView* grid = rewardList.Get();
    if (!grid) return;
    const auto count = static_cast<int32_t>(rewards.size());
    // With changeCount off and defaultCount 4, two previews get two per row.
    const bool asMany = changeCount || count < defaultCount;
    LayOutGrid(*grid, count > maxCount, asMany ? count : defaultCount);
    grid->UpdateContents(rewards);
}

}  // namespace game
