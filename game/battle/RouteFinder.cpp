#include "game/battle/RouteFinder.h"

#include <chrono>

#include "engine/core/Log.h"
#include "game/net/TrafficLog.h"

namespace game {

std::pair<int32_t, int32_t> RouteFinder::GetPriority(const SimpleBoard& board, RoutePos pos, int32_t moveStep) {
    const SimpleBoard::Evaluation e = board.Evaluate(pos);
    const int32_t priority = 10 * (moveStep - e.edges) + (e.endMatched ? 100 : 0) - e.matched - 100 * e.combo;
    return {priority, e.combo};
}

namespace {

// A node of the search in its arena: the path is the chain of parents, so that a node costs
// its board and a few numbers.
struct ArenaNode {
    SimpleBoard board;
    RoutePos pos;
    int32_t parent = -1;
    int32_t steps = 0;  // swaps done
};

std::vector<RoutePos> PathOf(const std::vector<ArenaNode>& nodes, int32_t index, RoutePos last) {
    std::vector<RoutePos> path{last};
    for (int32_t i = index; i >= 0; i = nodes[static_cast<size_t>(i)].parent) path.push_back(nodes[static_cast<size_t>(i)].pos);
    return {path.rbegin(), path.rend()};
}

bool OnPath(const std::vector<ArenaNode>& nodes, int32_t index, int32_t x, int32_t y) {
    for (int32_t i = index; i >= 0; i = nodes[static_cast<size_t>(i)].parent) {
        const RoutePos p = nodes[static_cast<size_t>(i)].pos;
        if (p.x == x && p.y == y) return true;
    }
    return false;
}

}  // namespace

std::vector<RoutePos> RouteFinder::Find(const SimpleBoard& board, Stats* stats) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<ArenaNode> nodes;
    nodes.reserve(1024);
    QuaternaryHeap<int32_t> queue;
    Stats local;

    for (int32_t y = 0; y < SimpleBoard::HEIGHT; ++y)
        for (int32_t x = 0; x < SimpleBoard::WIDTH; ++x) {
            nodes.push_back({board, {x, y}, -1, 0});
            queue.Push(GetPriority(board, {x, y}, 0).first, static_cast<int32_t>(nodes.size() - 1));
        }

    std::vector<RoutePos> found;
    while (!queue.Empty() && found.empty() && local.loopCount < MAX_LOOP_COUNT) {
        const int32_t index = queue.Pop().value;
        const SimpleBoard parentBoard = nodes[static_cast<size_t>(index)].board;
        const RoutePos pos = nodes[static_cast<size_t>(index)].pos;
        const int32_t steps = nodes[static_cast<size_t>(index)].steps + 1;
        parentBoard.ForEachStep(
            pos, [&](int32_t x, int32_t y) { return OnPath(nodes, index, x, y); },
            [&](RoutePos next, const SimpleBoard& copy) {
                if (!found.empty()) return;
                const auto [priority, combo] = GetPriority(copy, next, steps);
                if (combo >= STOP_COMBO) {
                    found = PathOf(nodes, index, next);
                    return;
                }
                nodes.push_back({copy, next, index, steps});
                queue.Push(priority, static_cast<int32_t>(nodes.size() - 1));
                ++local.loopCount;
                local.maxSize = std::max<int64_t>(local.maxSize, static_cast<int64_t>(queue.Size()));
            });
    }

    local.durationMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (TrafficLog::On())
        engine::LogInfo("MaxSize {} LoopCount {} Duration {}", local.maxSize, local.loopCount,
                        static_cast<int64_t>(local.durationMs));
    if (stats) *stats = local;
    return found;
}

}  // namespace game
