/*
 * Makes one level-up badge per building slot and decides when it is lit. The branch turns the keys
 * of the building map into child values, and each value becomes the slot of a leaf. The leaf looks
 * its building up by slot at every test and keeps no pointer to a record.
 */
#include "game/homebase/BuildingRootRedDotNode.h"

#include "game/config/PropBuilding.h"
#include "game/config/PropBuildingLevel.h"
#include "game/core/Events.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/player/ItemDataManager.h"

namespace game {

std::vector<int64_t> BuildingRootRedDotNode::GetChildValues() {
    std::vector<int64_t> slots;
    if (const auto* buildings = WonderlandDataManager::Instance().Buildings())
        for (const auto& [pos, building] : *buildings) slots.push_back(pos);
    return slots;
}

std::unique_ptr<RedDotNode> BuildingRootRedDotNode::ContructChildNode(int64_t value) {
    return std::make_unique<BuildingLevelUpRedDotNode>(static_cast<int32_t>(value));
}

void BuildingLevelUpRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnBuildingLevelChanged, [this] { UpdateState(); });
    Subscribe(Events::OnItemChanged, [this] { UpdateState(); });
}

bool BuildingLevelUpRedDotNode::IsRedDot() {
    const Building* building = WonderlandDataManager::Instance().GetBuilding(pos);
    if (!building) return false;
    const PropBuilding* row = PropBuilding::Get(building->buildingId);
    if (!row || row->simple) return false;
    // The next level's row only proves that there is one; the price stands in the current level's
    // row. At level 3, row 4 must exist and row 3 gives the cost.
    if (!PropBuildingLevel::Get(building->buildingId, building->level + 1)) return false;
    const PropBuildingLevel* level = PropBuildingLevel::Get(building->buildingId, building->level);
    if (!level) return false;
    return ItemDataManager::Instance().GetItemNum(level->costItem) >= level->costNum;
}

}  // namespace game
