#pragma once
// The home base's level-up badges: the branch "Wonderland" with one leaf per building slot
// ("Wonderland/<slot>"), lit while the player holds the price of the building's next level.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/RedDotNode.h"

namespace game {

class BuildingRootRedDotNode : public RedDotBranchNode {
public:
    // The slots of every building of the home-base data, made once when the tree is set up.
    std::vector<int64_t> GetChildValues() override;
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t value) override;
};

class BuildingLevelUpRedDotNode : public RedDotLeafNode {
public:
    explicit BuildingLevelUpRedDotNode(int32_t pos) : pos(pos) {}
    const int32_t pos;

    // Re-evaluated on OnBuildingLevelChanged and OnItemChanged.
    void OnInit() override;
    // Lit when the building is not simple, has a next level, and the player holds the cost
    // item of its current level row at least costNum times.
    bool IsRedDot() override;
};

}  // namespace game
