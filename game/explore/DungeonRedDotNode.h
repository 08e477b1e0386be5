#pragma once
// The dungeon badges of the explore hub: a branch at "Explore/Dungeon" with one leaf per
// dungeon kind (tagged by its id), lit while a kind's daily check is unmarked and the player
// has energy for an entry.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/RedDotNode.h"

namespace game {

class DungeonRootRedDotNode : public RedDotBranchNode {
public:
    // The ids of the dungeon kinds, in table order.
    std::vector<int64_t> GetChildValues() override;
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t value) override;
};

class DungeonRedDotNode : public RedDotLeafNode {
public:
    explicit DungeonRedDotNode(int32_t dungeonId) : dungeonId(dungeonId) {}
    void OnInit() override;
    bool IsRedDot() override;

    const int32_t dungeonId;
};

}  // namespace game
