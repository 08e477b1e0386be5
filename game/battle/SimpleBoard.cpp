/*
 * Scores a board for the route search and lists the boards one step away. Evaluate marks every run
 * of three or more equal cells, reads the matched count, the sides touched and the bead's own cell
 * from the marks, then consumes the marks to count combos. The marks and the fill queue are static
 * scratch shared by all boards, so evaluations must run one at a time.
 */
#include "game/battle/SimpleBoard.h"

#include <algorithm>

namespace game {

SimpleBoard::Grid SimpleBoard::removed{};
std::vector<RoutePos> SimpleBoard::queue;

SimpleBoard::Evaluation SimpleBoard::Evaluate(RoutePos pos) const {
    for (auto& row : removed) row.fill(0);

    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x + 2 < WIDTH; ++x) {
            const int32_t v = board[y][x];
            // Overlapping windows cover longer runs: four equal cells are marked by two windows.
            // Cells valued 0 leave a mark of 0 and so never count as matched.
            if (v == board[y][x + 1] && v == board[y][x + 2]) removed[y][x] = removed[y][x + 1] = removed[y][x + 2] = v;
        }
    for (int x = 0; x < WIDTH; ++x)
        for (int y = 0; y + 2 < HEIGHT; ++y) {
            const int32_t v = board[y][x];
            if (v == board[y + 1][x] && v == board[y + 2][x]) removed[y][x] = removed[y + 1][x] = removed[y + 2][x] = v;
        }

    Evaluation e;
    bool bottom = false, top = false, left = false, right = false;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (removed[y][x] == 0) continue;
            ++e.matched;
            bottom |= y == 0;
            top |= y == HEIGHT - 1;
            left |= x == 0;
            right |= x == WIDTH - 1;
        }
    e.edges = int32_t(bottom) + int32_t(top) + int32_t(left) + int32_t(right);
    // Must be read before the flood fill below, which clears the marks.
    e.endMatched = OnBoard(pos.x, pos.y) && removed[pos.y][pos.x] != 0;

    // Groups: a flood fill from each cell still marked, through the four neighbours of the
    // same mark; every cell taken is cleared, so the scratch ends all 0.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const int32_t mark = removed[y][x];
            if (mark == 0) continue;
            // Touching runs of one value are a single combo: two stacked rows of three make one
            // group of six.
            ++e.combo;
            queue.clear();
            queue.push_back({x, y});
            removed[y][x] = 0;
            for (size_t head = 0; head < queue.size(); ++head) {
                // Taken by value, since push_back may move the queue's storage.
                const RoutePos c = queue[head];
                const RoutePos around[4] = {{c.x + 1, c.y}, {c.x, c.y + 1}, {c.x - 1, c.y}, {c.x, c.y - 1}};
                for (const RoutePos& n : around) {
                    if (!OnBoard(n.x, n.y) || removed[n.y][n.x] != mark) continue;
                    removed[n.y][n.x] = 0;
                    queue.push_back(n);
                }
            }
        }
    return e;
}

std::vector<std::pair<RoutePos, SimpleBoard>> SimpleBoard::NextStep(RoutePos pos, const std::vector<RoutePos>& path) const {
    std::vector<std::pair<RoutePos, SimpleBoard>> children;
    ForEachStep(
        pos, [&](int32_t x, int32_t y) { return PathContain(path, x, y); },
        [&](RoutePos next, const SimpleBoard& copy) { children.emplace_back(next, copy); });
    return children;
}

bool SimpleBoard::PathContain(const std::vector<RoutePos>& path, int32_t x, int32_t y) {
    return std::any_of(path.begin(), path.end(), [&](const RoutePos& p) { return p.x == x && p.y == y; });
}

}  // namespace game
