/*
 * Builds the walk graph in two passes, nodes first and links second, because a link may name a
 * record further down the list.
 */
#include "game/homebase/PathNode.h"

#include <map>

namespace game {

std::shared_ptr<const PathGraph> PathGraph::FromMap(const MapData& map) {
    auto graph = std::make_shared<PathGraph>();
    std::map<int32_t, size_t> byObjId;
    for (const auto& record : map.pathNodes) {
        PathNode node;
        node.position = {record.x, record.y, 0};
        node.diameter = record.diameter;
        // The size before the push is the new node's index; for a repeated objId the first index
        // stays.
        byObjId.emplace(record.objId, graph->nodes.size());
        graph->nodes.push_back(node);
    }
    for (size_t i = 0; i < map.pathNodes.size(); ++i)
        for (int32_t link : map.pathNodes[i].links)
            if (auto it = byObjId.find(link); it != byObjId.end()) graph->nodes[i].neighbours.push_back(it->second);
    return graph;
}

}  // namespace game
