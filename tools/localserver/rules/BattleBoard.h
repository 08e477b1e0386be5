#pragma once
// The bead board as the sandbox plays it: 6 columns by 5 rows, cell (x, y) with x the column
// from the left and y the row from the bottom, as on the wire. A turn's drag swaps the dragged
// bead along its path; then whatever stands in lines of three or more of one element (in a row
// or a column) clears, joined cells of one element counting as one group; the beads above
// drop into the holes and new beads from the generator fill each column from the top; and
// that repeats until nothing clears. No board handed back holds a line at rest.
//
// Pure functions of their arguments: the only randomness is the generator passed in.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "CmdGameplay.pb.h"
#include "game/protocol/Proto.h"

namespace localserver::battle {

namespace Proto = game::Proto;

inline constexpr int kWidth = 6;
inline constexpr int kHeight = 5;
inline constexpr int kCells = kWidth * kHeight;
// Elements 1 to 6 are beads that clear; 0 is the sealed bead of a lesson board, which moves
// but never clears; kBlock is a cell without a bead (a lesson's obstacle), which nothing enters.
inline constexpr int32_t kSealed = 0;
inline constexpr int32_t kBlock = -1;
inline constexpr int32_t kLife = 6;

struct Cell {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Cell&) const = default;
};

struct Bead {
    int32_t element = kSealed;
    bool strengthen = false;
    bool operator==(const Bead&) const = default;
};

// Draws an integer in [lo, hi]: the sandbox's seeded generator.
using Draw = std::function<int64_t(int64_t lo, int64_t hi)>;

class Board {
public:
    static bool OnBoard(int32_t x, int32_t y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
    static bool Clears(int32_t element) { return element >= 1 && element <= kLife; }

    Bead& At(Cell c) { return cells[static_cast<size_t>(c.y * kWidth + c.x)]; }
    const Bead& At(Cell c) const { return cells[static_cast<size_t>(c.y * kWidth + c.x)]; }
    bool operator==(const Board&) const = default;

    // The 30 beads of the wire, row by row from the bottom (the start replies, the front skill).
    void ToWire(google::protobuf::RepeatedPtrField<Proto::BeadInfo>* out) const;
    // A wire board; none unless it has exactly 30 entries of elements 0 to 6.
    static std::optional<Board> FromWire(const google::protobuf::RepeatedPtrField<Proto::BeadInfo>& beads);
    // Columns of beads from the bottom up (the guide start reply).
    void ToColumns(google::protobuf::RepeatedPtrField<Proto::FallBeadInfo>* out) const;

    std::array<Bead, kCells> cells{};
};

// The groups the board clears as it stands: every cell that lies on a run of three or more of
// one clearing element along its row or its column, the marked cells of one element that touch
// (up, down, left, right) forming one group. Groups in the order of their first cell, bottom row
// first and left to right; the cells of a group in the order a fill from that cell reaches them.
std::vector<std::vector<Cell>> Groups(const Board& board);
bool HasLine(const Board& board);

// A board of random elements 1 to 6 without a line.
Board RandomBoard(const Draw& draw);

// The drag: the bead at `start` moves into each cell of `path` in turn (each a neighbour of the
// one before, diagonals included), the bead there taking the cell it left. False, with the board
// unchanged, when the path is empty or longer than kMaxPath, or a cell is off the board, not a
// neighbour or holds no bead.
inline constexpr size_t kMaxPath = 256;
bool Drag(Board& board, Cell start, const std::vector<Cell>& path);

// One cleared group of a cascade, for the battle's sums.
struct Cleared {
    int32_t element = 0;
    int32_t count = 0;
    int32_t strengthened = 0;
    int32_t step = 0;  // 0: the groups the drag made; later steps are groups the drops made
};

struct Cascade {
    std::vector<Proto::BoardAction> actions;  // one per step, first step first
    std::vector<Cleared> groups;              // in the order of the actions' groups
    int32_t Combo() const { return static_cast<int32_t>(groups.size()); }
    int32_t Beads() const;
};

// Clears, drops and refills until nothing clears. With `refill` false (a lesson board, whose
// move shows its first step only) the first step's groups are cleared and nothing falls. The
// first kFreeSteps refills are drawn freely (drops may chain); later refills are drawn so that
// no new bead completes a line, so the cascade ends.
inline constexpr int kFreeSteps = 6;
Cascade Settle(Board& board, const Draw& draw, bool refill = true);

}  // namespace localserver::battle
