#pragma once
// The walk graph of the home base, built from the map file's path nodes. Walkers share the
// graph with the scene, so it outlives whichever of them goes first.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "game/homebase/MapData.h"

namespace game {

struct PathNode {
    engine::Vec3 position;  // (x, y, 0) in the object layer
    float diameter = 1;     // walkers stop anywhere within diameter / 2 of position
    std::vector<size_t> neighbours;  // indices into the graph, in the map's link order
};

struct PathGraph {
    std::vector<PathNode> nodes;  // in the map file's order

    // The graph of a map's path nodes: one node per record, a neighbour per link in order.
    // A link to a number that is no path node of the map is left out (the loader refuses such
    // maps; this keeps the graph sound whatever it is given).
    static std::shared_ptr<const PathGraph> FromMap(const MapData& map);
};

}  // namespace game
