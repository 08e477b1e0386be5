/*
 * Finds the lines on a bead board, joins them into groups, and plays a move through drag, clear,
 * drop and refill. Marked is the base of the search: Groups splits its cells into joined groups,
 * HasLine asks whether there are any, and Settle calls Groups anew at each step until none is
 * left. PickElement draws the new beads for both RandomBoard and Settle, using a `placed` mask to
 * tell which cells already count. Drag only moves beads, so a caller runs Settle on the same board
 * afterwards to clear what the move lined up. The masks use the board's own index, y * kWidth + x.
 */
#include "tools/localserver/rules/BattleBoard.h"

#include <algorithm>
#include <cstdlib>

namespace localserver::battle {

namespace {

// A cascade that has run this many steps stops: with refills that never complete a line it
// ends long before, whatever the generator draws.
constexpr int kMaxSteps = 200;

// A cell off the board reads as kBlock, which never clears, so it cannot lengthen a run.
int32_t ElementAt(const Board& board, int32_t x, int32_t y) {
    return Board::OnBoard(x, y) ? board.At({x, y}).element : kBlock;
}

// Marks every cell on a run of three or more of one clearing element.
std::array<bool, kCells> Marked(const Board& board) {
    // Each run is found by windows of three, so five in a row are marked by three overlapping
    // windows. Marking a cell twice changes nothing, and the corner of an L counts once.
    std::array<bool, kCells> marked{};
    auto mark = [&marked](int32_t x, int32_t y) { marked[static_cast<size_t>(y * kWidth + x)] = true; };
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x + 2 < kWidth; ++x) {
            const int32_t e = ElementAt(board, x, y);
            // Equality alone is not enough: three sealed beads side by side match each other but
            // form no line.
            if (Board::Clears(e) && e == ElementAt(board, x + 1, y) && e == ElementAt(board, x + 2, y)) {
                mark(x, y);
                mark(x + 1, y);
                mark(x + 2, y);
            }
        }
    for (int32_t x = 0; x < kWidth; ++x)
        for (int32_t y = 0; y + 2 < kHeight; ++y) {
            const int32_t e = ElementAt(board, x, y);
            if (Board::Clears(e) && e == ElementAt(board, x, y + 1) && e == ElementAt(board, x, y + 2)) {
                mark(x, y);
                mark(x, y + 1);
                mark(x, y + 2);
            }
        }
    return marked;
}

// Whether a bead of `element` at (x, y) would complete a line with the beads placed so far
// (`placed` marks them; the others do not count).
bool CompletesLine(const Board& board, const std::array<bool, kCells>& placed, int32_t x, int32_t y, int32_t element) {
    // The board test comes first because the offsets reach two cells out, where the mask has no
    // entry.
    auto same = [&](int32_t cx, int32_t cy) {
        return Board::OnBoard(cx, cy) && placed[static_cast<size_t>(cy * kWidth + cx)] &&
               board.At({cx, cy}).element == element;
    };
    // A bead can finish a run of three as its last, middle or first cell. All three are tried
    // along the row and then the column, since a refill can have settled beads on both sides.
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        if (same(x - 2 * dx, y - 2 * dy) && same(x - dx, y - dy)) return true;
        if (same(x - dx, y - dy) && same(x + dx, y + dy)) return true;
        if (same(x + dx, y + dy) && same(x + 2 * dx, y + 2 * dy)) return true;
    }
    return false;
}

// An element the generator prefers, or, when it would complete a line, the next in turn that
// does not (there is always one: a new bead meets at most four runs).
int32_t PickElement(const Board& board, const std::array<bool, kCells>& placed, int32_t x, int32_t y, const Draw& draw,
                    bool avoidLines) {
    const int32_t preferred = static_cast<int32_t>(std::clamp<int64_t>(draw(1, kLife), 1, kLife));
    if (!avoidLines) return preferred;
    for (int32_t k = 0; k < kLife; ++k) {
        // Turns through the six elements from the preferred one: 5 is followed by 6, 1, 2, 3 and
        // 4.
        const int32_t e = (preferred - 1 + k) % kLife + 1;
        if (!CompletesLine(board, placed, x, y, e)) return e;
    }
    return preferred;
}

}  // namespace

void Board::ToWire(google::protobuf::RepeatedPtrField<Proto::BeadInfo>* out) const {
    out->Clear();
    for (const Bead& bead : cells) {
        Proto::BeadInfo* info = out->Add();
        info->set_id(bead.element);
        info->set_strengthen(bead.strengthen);
    }
}

std::optional<Board> Board::FromWire(const google::protobuf::RepeatedPtrField<Proto::BeadInfo>& beads) {
    if (beads.size() != kCells) return std::nullopt;
    Board board;
    for (int i = 0; i < kCells; ++i) {
        // The lower bound also turns away kBlock, so a wire board never brings in a cell without a
        // bead. One bad entry rejects the whole board.
        if (beads[i].id() < kSealed || beads[i].id() > kLife) return std::nullopt;
        board.cells[static_cast<size_t>(i)] = {beads[i].id(), beads[i].strengthen()};
    }
    return board;
}

// Sends elements only; whether a bead is strengthened is not carried.
void Board::ToColumns(google::protobuf::RepeatedPtrField<Proto::FallBeadInfo>* out) const {
    out->Clear();
    for (int32_t x = 0; x < kWidth; ++x) {
        Proto::FallBeadInfo* column = out->Add();
        column->set_x(x);
        for (int32_t y = 0; y < kHeight; ++y) column->add_bead()->set_id(At({x, y}).element);
    }
}

// A flood fill in which `marked` doubles as the list of cells still to visit. Runs that touch
// join: one element at x 0 to 2 in row 0 and x 2 to 4 in row 1 gives one group of six.
std::vector<std::vector<Cell>> Groups(const Board& board) {
    std::array<bool, kCells> marked = Marked(board);
    std::vector<std::vector<Cell>> groups;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            if (!marked[static_cast<size_t>(y * kWidth + x)]) continue;
            const int32_t element = board.At({x, y}).element;
            std::vector<Cell> group{{x, y}};
            marked[static_cast<size_t>(y * kWidth + x)] = false;
            // The group is its own queue and grows while it is read, so it is walked by index and
            // each cell is copied out; a push may move the storage.
            for (size_t head = 0; head < group.size(); ++head) {
                const Cell c = group[head];
                for (const Cell n : {Cell{c.x + 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x - 1, c.y}, Cell{c.x, c.y - 1}}) {
                    if (!Board::OnBoard(n.x, n.y)) continue;
                    const size_t i = static_cast<size_t>(n.y * kWidth + n.x);
                    // A bead of the same element that touches the group but lies on no run is
                    // unmarked, and so stays on the board.
                    if (!marked[i] || board.At(n).element != element) continue;
                    // Unmarked when queued, not when visited, or two neighbours could both add the
                    // cell.
                    marked[i] = false;
                    group.push_back(n);
                }
            }
            groups.push_back(std::move(group));
        }
    return groups;
}

bool HasLine(const Board& board) {
    const auto marked = Marked(board);
    return std::any_of(marked.begin(), marked.end(), [](bool m) { return m; });
}

// No line can arise: its last placed bead would have completed it, and PickElement avoids that.
Board RandomBoard(const Draw& draw) {
    Board board;
    std::array<bool, kCells> placed{};
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            board.At({x, y}) = {PickElement(board, placed, x, y, draw, true), false};
            placed[static_cast<size_t>(y * kWidth + x)] = true;
        }
    return board;
}

bool Drag(Board& board, Cell start, const std::vector<Cell>& path) {
    if (path.empty() || path.size() > kMaxPath) return false;
    if (!Board::OnBoard(start.x, start.y) || board.At(start).element == kBlock) return false;
    // The path is played on a copy, so a bad cell halfway leaves the caller's board as it was.
    Board moved = board;
    Cell at = start;
    for (const Cell& next : path) {
        if (!Board::OnBoard(next.x, next.y)) return false;
        // The larger of the two offsets must be 1, which allows diagonals and refuses both
        // standing still and jumps.
        if (std::max(std::abs(next.x - at.x), std::abs(next.y - at.y)) != 1) return false;
        if (moved.At(next).element == kBlock) return false;
        // Beads passed over shift back one cell: A, B, C with A dragged two cells right becomes B,
        // C, A.
        std::swap(moved.At(at), moved.At(next));
        at = next;
    }
    board = moved;
    return true;
}

int32_t Cascade::Beads() const {
    int32_t n = 0;
    for (const Cleared& group : groups) n += group.count;
    return n;
}

Cascade Settle(Board& board, const Draw& draw, bool refill) {
    Cascade cascade;
    for (int step = 0; step < kMaxSteps; ++step) {
        const auto groups = Groups(board);
        if (groups.empty()) break;
        Proto::BoardAction& action = cascade.actions.emplace_back();
        for (const auto& group : groups) {
            Proto::BeadGroup* wire = action.add_elibeadgroups();
            // The element is read while the cleared beads are still on the board; the holes are
            // made only after every group is recorded.
            Cleared cleared{board.At(group.front()).element, static_cast<int32_t>(group.size()), 0, step};
            for (const Cell& c : group) {
                Proto::BoardPos* pos = wire->add_beads();
                pos->set_x(c.x);
                pos->set_y(c.y);
                if (board.At(c).strengthen) ++cleared.strengthened;
            }
            cascade.groups.push_back(cleared);
        }
        std::array<bool, kCells> hole{};
        for (const auto& group : groups)
            for (const Cell& c : group) hole[static_cast<size_t>(c.y * kWidth + c.x)] = true;
        if (!refill) {
            for (int32_t i = 0; i < kCells; ++i)
                if (hole[static_cast<size_t>(i)]) board.cells[static_cast<size_t>(i)] = {kBlock, false};
            break;
        }

        // The client's drop: each emptied cell, from the bottom, takes the nearest bead above
        // it in its column (a block stays where it is and nothing passes it), then the column's
        // new beads fill what is left at the top, lowest first.
        std::array<bool, kCells> placed{};
        std::array<int32_t, kWidth> fresh{};
        for (int32_t x = 0; x < kWidth; ++x) {
            // The beads that stay, bottom up. If y 1 to 3 clear, those at 0 and 4 land on 0 and 1,
            // and three new ones are due at y 2 to 4.
            std::vector<Bead> column;
            for (int32_t y = 0; y < kHeight; ++y)
                if (!hole[static_cast<size_t>(y * kWidth + x)]) column.push_back(board.At({x, y}));
            fresh[static_cast<size_t>(x)] = kHeight - static_cast<int32_t>(column.size());
            for (int32_t y = 0; y < kHeight; ++y) {
                const bool old = y < static_cast<int32_t>(column.size());
                board.At({x, y}) = old ? column[static_cast<size_t>(y)] : Bead{kBlock, false};
                placed[static_cast<size_t>(y * kWidth + x)] = old;
            }
        }
        const bool avoidLines = step >= kFreeSteps;
        // A separate pass, because PickElement looks into neighbouring columns and these must all
        // have dropped first. The order of columns and rows is also the order of draws, so
        // changing it changes the boards a given seed produces.
        for (int32_t x = 0; x < kWidth; ++x) {
            const int32_t count = fresh[static_cast<size_t>(x)];
            if (count == 0) continue;
            Proto::FallBeadInfo* fall = action.add_fallbeads();
            fall->set_x(x);
            for (int32_t y = kHeight - count; y < kHeight; ++y) {
                const int32_t element = PickElement(board, placed, x, y, draw, avoidLines);
                board.At({x, y}) = {element, false};
                // Marked at once, so the next beads in this column and in those to its right take
                // this one into account.
                placed[static_cast<size_t>(y * kWidth + x)] = true;
                fall->add_bead()->set_id(element);
            }
        }
    }
    return cascade;
}

}  // namespace localserver::battle
