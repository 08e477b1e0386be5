/*
 * Searches best-first for a drag route, whole through Find or in slices through Advance and
 * RunFor. The constructor seeds the queue with every cell of the board; each expansion then pops
 * the lowest priority, steps to neighbours off its own path and queues the resulting boards. The
 * queue holds only indices into the node arena, whose parent links give the path back. A route, an
 * empty queue or the node bound ends the search, after which the nodes are dropped and the route
 * and figures remain.
 */
#include "game/battle/RouteFinder.h"

#include <chrono>

#include "engine/core/Log.h"
#include "game/net/TrafficLog.h"

namespace game {

namespace {
// Expansions between two looks at the clock: a few microseconds of search.
constexpr int64_t kExpansionsPerLook = 16;
}  // namespace

std::pair<int32_t, int32_t> RouteFinder::GetPriority(const SimpleBoard& board, RoutePos pos, int32_t moveStep) {
    const SimpleBoard::Evaluation e = board.Evaluate(pos);
    // Four swaps, two sides touched, nine cells matched in three combos and the bead inside a
    // match give 10 × (4 - 2) + 100 - 9 - 300 = -189.
    const int32_t priority = 10 * (moveStep - e.edges) + (e.endMatched ? 100 : 0) - e.matched - 100 * e.combo;
    return {priority, e.combo};
}

std::vector<RoutePos> RouteFinder::Find(const SimpleBoard& board, Stats* stats) {
    RouteSearch search(board);
    search.Advance(0);
    if (stats) *stats = search.GetStats();
    return search.Route();
}

RouteSearch::RouteSearch(const SimpleBoard& start) : board(start) {
    const auto started = std::chrono::steady_clock::now();
    // Room for every node the bound allows: growing the arena would copy it all inside one slice,
    // while untouched room costs no memory until it is used.
    nodes.reserve(static_cast<size_t>(RouteFinder::MAX_LOOP_COUNT) + SimpleBoard::WIDTH * SimpleBoard::HEIGHT + 4);
    for (int32_t y = 0; y < SimpleBoard::HEIGHT; ++y)
        for (int32_t x = 0; x < SimpleBoard::WIDTH; ++x) {
            // Seeds have no parent and are not tested against STOP_COMBO, so a found route has at
            // least two cells.
            nodes.push_back({board, {x, y}, -1, 0});
            queue.Push(RouteFinder::GetPriority(board, {x, y}, 0).first, static_cast<int32_t>(nodes.size() - 1));
        }
    stats.durationMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

bool RouteSearch::OnPath(int32_t index, int32_t x, int32_t y) const {
    for (int32_t i = index; i >= 0; i = nodes[static_cast<size_t>(i)].parent) {
        const RoutePos p = nodes[static_cast<size_t>(i)].pos;
        if (p.x == x && p.y == y) return true;
    }
    return false;
}

std::vector<RoutePos> RouteSearch::PathOf(int32_t index, RoutePos last) const {
    std::vector<RoutePos> path{last};
    for (int32_t i = index; i >= 0; i = nodes[static_cast<size_t>(i)].parent) path.push_back(nodes[static_cast<size_t>(i)].pos);
    return {path.rbegin(), path.rend()};
}

bool RouteSearch::Advance(int64_t expansions) {
    if (done) return true;
    const auto started = std::chrono::steady_clock::now();
    // Zero or less means no limit, which is how Find runs to the end in one call.
    for (int64_t n = 0; expansions <= 0 || n < expansions; ++n) {
        if (queue.Empty() || !found.empty() || stats.loopCount >= RouteFinder::MAX_LOOP_COUNT) {
            done = true;
            break;
        }
        const int32_t index = queue.Pop().value;
        // Copied because the callback below appends to nodes, and a reference into it would dangle
        // if it grew.
        const SimpleBoard parentBoard = nodes[static_cast<size_t>(index)].board;
        const RoutePos pos = nodes[static_cast<size_t>(index)].pos;
        const int32_t steps = nodes[static_cast<size_t>(index)].steps + 1;
        parentBoard.ForEachStep(
            pos, [&](int32_t x, int32_t y) { return OnPath(index, x, y); },
            [&](RoutePos next, const SimpleBoard& copy) {
                // The callback cannot stop the stepping, so neighbours after the winning one are
                // ignored here; otherwise a later one could replace the route.
                if (!found.empty()) return;
                const auto [priority, combo] = RouteFinder::GetPriority(copy, next, steps);
                if (combo >= RouteFinder::STOP_COMBO) {
                    found = PathOf(index, next);
                    return;
                }
                nodes.push_back({copy, next, index, steps});
                queue.Push(priority, static_cast<int32_t>(nodes.size() - 1));
                ++stats.loopCount;
                stats.maxSize = std::max<int64_t>(stats.maxSize, static_cast<int64_t>(queue.Size()));
            });
    }
    // The end is known as soon as the last expansion made it, not only at the next call.
    if (!found.empty() || queue.Empty() || stats.loopCount >= RouteFinder::MAX_LOOP_COUNT) done = true;
    stats.durationMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (done) Finish();
    return done;
}

// The clock is read after each piece, so even a zero slice does up to 16 expansions, and a slice
// may overrun by one piece.
bool RouteSearch::RunFor(int64_t sliceUs, const std::function<int64_t()>& nowUs) {
    const int64_t endUs = nowUs() + sliceUs;
    while (!Advance(kExpansionsPerLook))
        if (nowUs() >= endUs) return false;
    return true;
}

void RouteSearch::Finish() {
    // The nodes are no longer needed; the route and the figures stay.
    nodes = {};
    queue.Clear();
    if (TrafficLog::On())
        engine::LogInfo("MaxSize {} LoopCount {} Duration {}", stats.maxSize, stats.loopCount,
                        static_cast<int64_t>(stats.durationMs));
}

}  // namespace game
