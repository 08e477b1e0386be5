#pragma once
// The reward list of the reward, level-up and battle-result windows: the rewards sorted, one
// to four cells per row (as many as there are rewards), and the shown cells as the input of
// the fly-to-bar animation.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/playerui/PlayerViewElements.h"  // built views find their grids through it
#include "game/playerui/RewardCell.h"

namespace game {

class RewardResult : public engine::Component {
public:
    static constexpr int32_t MAX_CELLS_PER_ROW = 4;

    engine::Ref<RewardGridView> rewardList;
    // A heading over the list ("获得奖励"), where the template gives one: shown only while
    // there is a reward under it.
    engine::Ref<engine::GameObject> heading;

    // Sorts `rewards` in place (the reward order), lays the grid out and fills it.
    void SetRewards(std::vector<RewardInfo>& rewards);
    std::vector<RewardObject> GetRewardObjects() const;

    void RemapReferences(const engine::CloneContext& context) override {
        rewardList = context.Remap(rewardList);
        heading = context.Remap(heading);
    }
};

}  // namespace game
