#pragma once
// A reward list of the feature screens (mail attachments, quest rows): the rewards sorted;
// fewer than `maxSize` stand in one vertical grid row, as many cells as rewards; more run in
// one line that scrolls sideways.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/playerui/PlayerViewElements.h"  // built views find their grids through it
#include "game/playerui/RewardCell.h"

namespace game {

class RewardView : public engine::Component {
public:
    engine::Ref<RewardGridView> rewardList;
    int32_t maxSize = 3;

    // Sorts `rewards` in place (the reward order), lays the grid out afresh and fills it.
    void SetRewards(std::vector<RewardInfo>& rewards);
    std::vector<RewardObject> GetRewardObjects() const;

    void RemapReferences(const engine::CloneContext& context) override { rewardList = context.Remap(rewardList); }
};

}  // namespace game
