#pragma once
// What a battle's replies must keep, built from the replies alone: the board a server would
// hold after each drag and cascade, so that a reply that could not come from a real board (a
// cleared group that is not a line of one element, a fall that leaves a hole, a cascade that
// stops on a line of three) is named before the client is asked to show it; and the fighters'
// hit points through the battle actions, so that a blow on a fighter that is down or an hp the
// client would not compute is named too.

#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// A cell of the board, column x from the left, row y from the bottom.
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};
// Cells written as the tutorial writes them: "xy" pairs separated by commas ("00,10,20").
std::vector<Cell> ParseCells(const std::string& text);

class BoardModel {
public:
    static constexpr int kWidth = 6;
    static constexpr int kHeight = 5;

    // From a start reply's 30 beads, bottom row first, left to right.
    static BoardModel FromBeads(const nlohmann::json& beads, std::string* fault);
    // From a guided start's falls: per column, its beads from the bottom up.
    static BoardModel FromFalls(const nlohmann::json& falls, std::string* fault);

    // The dragged bead moves along `route`; each bead it meets steps back into the cell it
    // left. A fault names a step that is not to a neighbouring cell on the board.
    std::string Drag(const std::vector<Cell>& route);
    // One step of a cascade: each group is cleared, then the column's new beads fall in as the
    // client drops them. A fault names a group that is not a line of three or more of one
    // element, or a column left with a hole.
    std::string Apply(const nlohmann::json& boardAction);
    // The clearing half of Apply alone (a lesson's move clears and drops nothing in): the cells
    // of the action's groups are emptied, with the same faults named.
    std::string Clear(const nlohmann::json& boardAction);
    // Three or more of one element in a row or a column somewhere.
    bool HasLine() const;
    // The element at a cell, 0 for no bead or a cell off the board.
    int At(int x, int y) const;
    // Top row first ("123456" per row, "." for no bead), as the client's board is written.
    std::vector<std::string> Rows() const;

private:
    // [y][x], 0 for no bead.
    std::array<std::array<int, kWidth>, kHeight> cells{};
};

// The fighters' hit points through the battle actions, by battle id.
class HitPoints {
public:
    HitPoints() = default;
    explicit HitPoints(const nlohmann::json& battlefield) { Join(battlefield); }
    // Fighters that enter: a start's battlefield, or a turn's arrivals after its actions.
    void Join(const nlohmann::json& sides);
    // A fault names a blow or heal on a fighter that is not standing, or whose hp after it is not
    // its hp before plus the change (within its maximum).
    std::string Apply(const nlohmann::json& action);
    bool EnemiesLeft() const;
    bool FriendsLeft() const;
    int Hp(int id) const;

private:
    std::map<int, int> hp;
    std::map<int, int> maxHp;
    std::vector<int> enemies;
    std::vector<int> friends;
};

}  // namespace testsupport
