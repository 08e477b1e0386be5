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

std::vector<RoutePos> RouteFinder::Find(const SimpleBoard& board, Stats* stats) {
    const auto started = std::chrono::steady_clock::now();
    // Nodes live in one arena; the heap orders their indexes.
    std::vector<RouteNode> nodes;
    QuaternaryHeap<uint32_t> queue;
    Stats local;

    for (int32_t y = 0; y < SimpleBoard::HEIGHT; ++y)
        for (int32_t x = 0; x < SimpleBoard::WIDTH; ++x) {
            RouteNode seed;
            seed.pos = {x, y};
            seed.path = {seed.pos};
            seed.board = board;
            std::tie(seed.priority, seed.combo) = GetPriority(board, seed.pos, 0);
            nodes.push_back(std::move(seed));
            queue.Push(nodes.back().priority, static_cast<uint32_t>(nodes.size() - 1));
        }

    std::vector<RoutePos> found;
    bool done = false;
    while (!queue.Empty() && !done && local.loopCount < MAX_LOOP_COUNT) {
        const uint32_t index = queue.Pop().value;
        // Copied out: pushing children may move the arena.
        const RoutePos pos = nodes[index].pos;
        const std::vector<RoutePos> path = nodes[index].path;
        for (auto& [next, copy] : nodes[index].board.NextStep(pos, path)) {
            RouteNode child;
            child.pos = next;
            child.path.reserve(path.size() + 1);
            child.path = path;
            child.path.push_back(next);
            child.board = copy;
            std::tie(child.priority, child.combo) =
                GetPriority(child.board, child.pos, static_cast<int32_t>(child.path.size()) - 1);
            if (child.combo >= STOP_COMBO) {
                found = std::move(child.path);
                done = true;
                break;
            }
            nodes.push_back(std::move(child));
            queue.Push(nodes.back().priority, static_cast<uint32_t>(nodes.size() - 1));
            ++local.loopCount;
            local.maxSize = std::max<int64_t>(local.maxSize, static_cast<int64_t>(queue.Size()));
        }
    }

    local.durationMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (TrafficLog::On())
        engine::LogInfo("MaxSize {} LoopCount {} Duration {}", local.maxSize, local.loopCount,
                        static_cast<int64_t>(local.durationMs));
    if (stats) *stats = local;
    return found;
}

}  // namespace game
