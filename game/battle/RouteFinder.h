#pragma once
// The hint search: a best-first search over drag paths (steps left, right, up and down, no
// cell entered twice) for one along which dragging a bead leaves at least three combos on the
// board. Nodes are taken by priority, lower first:
//
//   priority = 10 × (steps - edges) + (100 if the dragged bead ends matched) - matched - 100 × combo
//
// so every combo is worth 100, every matched cell 1, every board side the matches touch 10,
// every swap costs 10 and ending inside a match costs 100. The queue is a 4-ary min-heap whose
// order among equal priorities is the heap's own, which fixes the route found for a board.
//
// A node keeps its board and its parent, the path being the chain of parents from the pressed
// cell. The search gives up, with an empty route, once MAX_LOOP_COUNT nodes have been queued: a
// board on which three combos cannot be made would otherwise search every path of every cell.
//
// RouteSearch is the search in pieces: it stops after a slice of work and goes on where it
// stopped, so that the battle scene spreads a long search over frames. However it is cut, it
// queues the same nodes in the same order and ends with the same route as Find.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "game/battle/SimpleBoard.h"

namespace game {

class RouteFinder {
public:
    static constexpr int32_t STOP_COMBO = 3;
    static constexpr int64_t MAX_LOOP_COUNT = 40000;

    struct Stats {
        int64_t maxSize = 0;    // largest queue size
        int64_t loopCount = 0;  // nodes queued after the seeds
        double durationMs = 0;  // time spent searching, the slices summed
    };

    // The route (pressed cell first, then every cell the bead enters), or empty when none was
    // found within the bound. The whole search at once.
    static std::vector<RoutePos> Find(const SimpleBoard& board, Stats* stats = nullptr);
    // (priority, combo) of a board whose dragged bead is at `pos` after `moveStep` swaps.
    static std::pair<int32_t, int32_t> GetPriority(const SimpleBoard& board, RoutePos pos, int32_t moveStep);
};

// The queue of the search: a 4-ary min-heap in an array, the children of entry i at 4i + 1 to
// 4i + 4. Pushing moves the entry up while its key is strictly below its parent's; popping moves
// the last entry to the root and down, swapping with the lowest-keyed child (the first of equal
// ones) while that key is strictly lower.
template <class T>
class QuaternaryHeap {
public:
    struct Entry {
        int32_t key;
        T value;
    };

    bool Empty() const { return entries.empty(); }
    std::size_t Size() const { return entries.size(); }
    void Clear() { entries.clear(); }

    void Push(int32_t key, T value) {
        entries.push_back({key, std::move(value)});
        std::size_t i = entries.size() - 1;
        while (i > 0) {
            const std::size_t parent = (i - 1) / 4;
            if (!(entries[i].key < entries[parent].key)) break;
            std::swap(entries[i], entries[parent]);
            i = parent;
        }
    }

    Entry Pop() {
        Entry top = std::move(entries.front());
        Entry last = std::move(entries.back());
        entries.pop_back();
        if (entries.empty()) return top;
        entries.front() = std::move(last);
        std::size_t i = 0;
        for (;;) {
            const std::size_t first = 4 * i + 1;
            if (first >= entries.size()) break;
            std::size_t best = first;
            const std::size_t end = std::min(first + 4, entries.size());
            for (std::size_t c = first + 1; c < end; ++c)
                if (entries[c].key < entries[best].key) best = c;
            if (!(entries[best].key < entries[i].key)) break;
            std::swap(entries[i], entries[best]);
            i = best;
        }
        return top;
    }

private:
    std::vector<Entry> entries;
};

class RouteSearch {
public:
    explicit RouteSearch(const SimpleBoard& board);

    // Takes up to `expansions` more nodes off the queue (each queues its children); true once
    // the search has ended.
    bool Advance(int64_t expansions);
    // Advances in small pieces until the search ends or `nowUs()` has moved `sliceUs` past its
    // value at the call; true once the search has ended.
    bool RunFor(int64_t sliceUs, const std::function<int64_t()>& nowUs);

    bool Done() const { return done; }
    // Once done: the route, empty when none was found within the bound.
    const std::vector<RoutePos>& Route() const { return found; }
    // The board searched.
    const SimpleBoard& Board() const { return board; }
    const RouteFinder::Stats& GetStats() const { return stats; }

private:
    // A node in the arena: the path is the chain of parents, so a node costs its board and a
    // few numbers.
    struct Node {
        SimpleBoard board;
        RoutePos pos;
        int32_t parent = -1;
        int32_t steps = 0;  // swaps done
    };
    bool OnPath(int32_t index, int32_t x, int32_t y) const;
    std::vector<RoutePos> PathOf(int32_t index, RoutePos last) const;
    void Finish();

    SimpleBoard board;
    std::vector<Node> nodes;
    QuaternaryHeap<int32_t> queue;
    std::vector<RoutePos> found;
    RouteFinder::Stats stats;
    bool done = false;
};

}  // namespace game
