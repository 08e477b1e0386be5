#pragma once
// Drags a test makes on a battle board: the first short drag that makes a given number of
// groups at once, and seeded random walks; on the sandbox's own board model.

#include <optional>
#include <random>
#include <vector>

#include "tools/localserver/rules/BattleBoard.h"
#include "tools/localserver/rules/BattleTurn.h"

namespace testsupport {

namespace battle = localserver::battle;

// The drags of one or two steps from every cell (diagonals included), in a fixed order.
inline std::vector<battle::Route> ShortRoutes() {
    std::vector<battle::Route> routes;
    for (int y = 0; y < battle::kHeight; ++y)
        for (int x = 0; x < battle::kWidth; ++x)
            for (int d1 = 0; d1 < 9; ++d1)
                for (int d2 = -1; d2 < 9; ++d2) {
                    const battle::Cell a{x + d1 % 3 - 1, y + d1 / 3 - 1};
                    if (d1 == 4 || !battle::Board::OnBoard(a.x, a.y)) continue;
                    battle::Route r{{x, y}, {a}};
                    if (d2 >= 0) {
                        const battle::Cell b{a.x + d2 % 3 - 1, a.y + d2 / 3 - 1};
                        if (d2 == 4 || !battle::Board::OnBoard(b.x, b.y) || b == r.start) continue;
                        r.path.push_back(b);
                    }
                    routes.push_back(r);
                }
    return routes;
}

// The first short drag whose move makes `groups` groups at once (before anything drops), and
// for which `also(moved board)` holds.
template <class Also>
std::optional<battle::Route> RouteMaking(const battle::Board& board, int groups, Also also) {
    for (const auto& route : ShortRoutes()) {
        battle::Board moved = board;
        if (battle::Drag(moved, route.start, route.path) && static_cast<int>(battle::Groups(moved).size()) == groups &&
            also(moved))
            return route;
    }
    return std::nullopt;
}
inline std::optional<battle::Route> RouteMaking(const battle::Board& board, int groups) {
    return RouteMaking(board, groups, [](const battle::Board&) { return true; });
}

// The drag of one to `maxSteps` steps (diagonals included, never straight back) whose move
// scores highest by `score(moved board)` before anything drops; of equal scores the shorter,
// then the first in a fixed order. None when no drag scores above 0.
template <class Score>
std::optional<battle::Route> BestRoute(const battle::Board& board, int maxSteps, Score score) {
    std::optional<battle::Route> best;
    int bestScore = 0;
    battle::Route route;
    // Depth first from each start; `moved` is the board after the steps taken so far.
    auto walk = [&](auto& self, const battle::Board& moved, battle::Cell at, battle::Cell from) -> void {
        if (static_cast<int>(route.path.size()) >= maxSteps) return;
        for (int d = 0; d < 9; ++d) {
            const battle::Cell next{at.x + d % 3 - 1, at.y + d / 3 - 1};
            if (d == 4 || next == from || !battle::Board::OnBoard(next.x, next.y)) continue;
            battle::Board after = moved;
            if (!battle::Drag(after, at, {next})) continue;
            route.path.push_back(next);
            const int value = score(after);
            if (value > bestScore || (value == bestScore && best && value > 0 && route.path.size() < best->path.size())) {
                bestScore = value;
                best = route;
            }
            self(self, after, next, at);
            route.path.pop_back();
        }
    };
    for (int y = 0; y < battle::kHeight; ++y)
        for (int x = 0; x < battle::kWidth; ++x) {
            route = battle::Route{{x, y}, {}};
            walk(walk, board, {x, y}, {-1, -1});
        }
    return best;
}

// The board as a client shows it: `beadAt(x, y)` gives the drawn bead of a cell (anything with
// an element `id` and a `strengthen` mark) or null for a cell without one.
template <class BeadAt>
battle::Board BoardOf(BeadAt beadAt) {
    battle::Board board;
    for (int y = 0; y < battle::kHeight; ++y)
        for (int x = 0; x < battle::kWidth; ++x) {
            const auto* bead = beadAt(x, y);
            board.At({x, y}) = bead ? battle::Bead{bead->id, bead->strengthen} : battle::Bead{battle::kBlock, false};
        }
    return board;
}

// A seeded walk of one to eight steps from a random cell.
inline battle::Route RandomRoute(std::mt19937_64& random) {
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    battle::Route route{{pick(0, battle::kWidth - 1), pick(0, battle::kHeight - 1)}, {}};
    battle::Cell at = route.start;
    const int steps = pick(1, 8);
    while (static_cast<int>(route.path.size()) < steps) {
        const battle::Cell next{at.x + pick(-1, 1), at.y + pick(-1, 1)};
        if (next == at || !battle::Board::OnBoard(next.x, next.y)) continue;
        route.path.push_back(next);
        at = next;
    }
    return route;
}

}  // namespace testsupport
