#pragma once
// The preview list of what a reward group may give: the previews sorted; more than `maxCount`
// run in one line that scrolls sideways; otherwise a vertical grid of `defaultCount` per row,
// or of as many as there are previews when there are fewer or when `changeCount` is set.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/playerui/PlayerViewElements.h"  // built views find their grids through it
#include "game/playerui/RewardPreviewCell.h"

namespace game {

class RewardPreview : public engine::Component {
public:
    engine::Ref<RewardPreviewGridView> rewardList;
    int32_t maxCount = 4;
    int32_t defaultCount = 4;
    bool changeCount = true;

    // Sorts `rewards` in place (the preview order), lays the grid out afresh and fills it.
    void SetRewards(std::vector<RewardPreviewInfo>& rewards);
    void SetMaxCount(int32_t count) { maxCount = count; }
    void SetChangeCount(bool change) { changeCount = change; }

    void RemapReferences(const engine::CloneContext& context) override { rewardList = context.Remap(rewardList); }
};

}  // namespace game
