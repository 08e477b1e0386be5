#pragma once
// SimpleBoard: the board as a 5 × 6 grid of element ids ([row y][column x], row 0 the
// bottom), the copy that the hint search plays drags on. Its evaluation finds the triples
// that the board holds as it stands, the way the server clears them: three or more equal
// beads in a row or a column, joined groups of one element counting as one combo.
//
// The evaluation works in static scratch fields shared by every board: two evaluations must
// never run at once (the search runs on the main thread).

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

struct RoutePos {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const RoutePos&) const = default;
};

class SimpleBoard {
public:
    static constexpr int WIDTH = 6;
    static constexpr int HEIGHT = 5;
    using Grid = std::array<std::array<int32_t, WIDTH>, HEIGHT>;

    struct Evaluation {
        int32_t matched = 0;      // cells in a triple
        int32_t edges = 0;        // board sides (bottom, top, left, right) that matched cells touch
        int32_t combo = 0;        // groups of matched cells
        bool endMatched = false;  // the evaluated cell is matched
    };

    Grid board{};
    bool operator==(const SimpleBoard&) const = default;

    Evaluation Evaluate(RoutePos pos) const;
    // The children of a drag whose bead is at `pos` after `path`: for each step direction of
    // `move` in order, the neighbour cell (skipped when off the board or already on the path)
    // and a copy of this board with the two cells swapped.
    std::vector<std::pair<RoutePos, SimpleBoard>> NextStep(RoutePos pos, const std::vector<RoutePos>& path) const;
    // The same children, each handed to `fn(next, board)`; `onPath(x, y)` tells the cells
    // already entered.
    template <class OnPath, class Fn>
    void ForEachStep(RoutePos pos, OnPath&& onPath, Fn&& fn) const {
        for (const RoutePos& d : move) {
            const RoutePos next{pos.x + d.x, pos.y + d.y};
            if (!OnBoard(next.x, next.y) || onPath(next.x, next.y)) continue;
            SimpleBoard copy = *this;
            std::swap(copy.board[static_cast<std::size_t>(pos.y)][static_cast<std::size_t>(pos.x)],
                      copy.board[static_cast<std::size_t>(next.y)][static_cast<std::size_t>(next.x)]);
            fn(next, copy);
        }
    }
    static bool PathContain(const std::vector<RoutePos>& path, int32_t x, int32_t y);
    SimpleBoard CopyBoard() const { return *this; }

    int32_t At(RoutePos pos) const { return board[pos.y][pos.x]; }
    static bool OnBoard(int32_t x, int32_t y) { return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT; }

    // Left, right, up, down: the order in which the search tries its steps.
    static constexpr RoutePos move[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

private:
    // Scratch of Evaluate: 0, or the element of a matched cell; all 0 between evaluations.
    static Grid removed;
    static std::vector<RoutePos> queue;
};

}  // namespace game
