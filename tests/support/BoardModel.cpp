/*
 * Replays battle replies on a small board and a table of hit points, and reports what does not add
 * up as text. A board is built by FromBeads or FromFalls, changed by Drag, then by Apply for each
 * cascade step; Apply runs Clear first and refills the columns afterwards. HitPoints needs Join
 * before Apply, since a fighter it has not been given counts as not standing. Changes made before
 * a fault stay made, except in Clear, which checks every group before it empties a cell.
 */
#include "tests/support/BoardModel.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>

namespace testsupport {

namespace {
// Guards every index into `cells` that comes from a reply or a route; callers holding only a
// column pass row 0.
bool OnBoard(int x, int y) { return x >= 0 && x < BoardModel::kWidth && y >= 0 && y < BoardModel::kHeight; }
std::string CellText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
}  // namespace

std::vector<Cell> ParseCells(const std::string& text) {
    std::vector<Cell> cells;
    std::stringstream in(text);
    std::string item;
    // An item that is not exactly two characters, such as one with a space, is skipped without a
    // fault. "00,12" gives (0, 0) and (1, 2).
    while (std::getline(in, item, ','))
        if (item.size() == 2) cells.push_back({item[0] - '0', item[1] - '0'});
    return cells;
}

BoardModel BoardModel::FromBeads(const nlohmann::json& beads, std::string* fault) {
    BoardModel model;
    // `fault` is written only on failure, so the caller passes it in empty and tests it
    // afterwards.
    if (!beads.is_array() || beads.size() != kWidth * kHeight) {
        *fault = "a start board of " + std::to_string(beads.size()) + " beads";
        return model;
    }
    // Row by row from the bottom: bead 13 lands in row 13 / 6 = 2, column 13 % 6 = 1.
    for (int i = 0; i < kWidth * kHeight; ++i) model.cells[i / kWidth][i % kWidth] = beads[i].value("id", 0);
    return model;
}

BoardModel BoardModel::FromFalls(const nlohmann::json& falls, std::string* fault) {
    BoardModel model;
    for (const auto& fall : falls) {
        const int x = fall.value("x", 0);
        // `value` returns a temporary here; binding it to a const reference keeps it alive for the
        // loop below.
        const auto& beads = fall.value("bead", nlohmann::json::array());
        if (!OnBoard(x, 0) || beads.size() != kHeight) {
            *fault = "a start column " + std::to_string(x) + " of " + std::to_string(beads.size()) + " beads";
            return model;
        }
        for (int y = 0; y < kHeight; ++y) model.cells[y][x] = beads[y].value("id", 0);
    }
    // A column that no fall named is still all zeros and is caught here. With several empty cells
    // the last one scanned is the one reported.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (model.cells[y][x] == 0) *fault = "no start bead at " + CellText(x, y);
    return model;
}

std::string BoardModel::Drag(const std::vector<Cell>& route) {
    for (size_t i = 0; i < route.size(); ++i) {
        const Cell& to = route[i];
        if (!OnBoard(to.x, to.y)) return "a drag off the board at " + CellText(to.x, to.y);
        // The first cell only says where the drag starts; swaps begin with the second.
        if (i == 0) continue;
        const Cell& from = route[i - 1];
        // The larger of the two distances must be 1, so a diagonal step passes while staying put
        // (0) or jumping (2 or more) is a fault.
        if (std::max(std::abs(from.x - to.x), std::abs(from.y - to.y)) != 1)
            return "a drag step from " + CellText(from.x, from.y) + " to " + CellText(to.x, to.y);
        // Swapping at each step carries the dragged bead along: over beads 1, 2, 3 in a row, a
        // drag from the first cell to the third leaves 2, 3, 1.
        std::swap(cells[from.y][from.x], cells[to.y][to.x]);
    }
    return {};
}

std::string BoardModel::Clear(const nlohmann::json& boardAction) {
    // Cells of the groups already accepted. They keep their beads until the end, so this set is
    // what catches a cell claimed by two groups.
    std::set<std::pair<int, int>> cleared;
    for (const auto& group : boardAction.value("eliBeadGroups", nlohmann::json::array())) {
        std::set<std::pair<int, int>> members;
        int element = -1;
        for (const auto& cell : group.value("beads", nlohmann::json::array())) {
            const int x = cell.value("x", 0), y = cell.value("y", 0);
            if (!OnBoard(x, y)) return "a cleared cell off the board at " + CellText(x, y);
            if (cells[y][x] == 0 || cleared.count({x, y})) return "a cleared cell without a bead at " + CellText(x, y);
            if (element >= 0 && cells[y][x] != element) return "a cleared group of two elements at " + CellText(x, y);
            element = cells[y][x];
            members.insert({x, y});
        }
        // Every member lies on a run of three or more members along a row or a column.
        for (const auto& [x, y] : members) {
            // Counts the unbroken line through the cell in both directions, the cell itself
            // included. Only members of this group count, not equal beads beside it.
            auto run = [&](int dx, int dy) {
                int n = 1;
                for (int s = 1; members.count({x + dx * s, y + dy * s}); ++s) ++n;
                for (int s = 1; members.count({x - dx * s, y - dy * s}); ++s) ++n;
                return n;
            };
            // One direction is enough, so L and T shapes pass: the end of an L's arm has a run of
            // 3 one way and 1 the other.
            if (run(1, 0) < 3 && run(0, 1) < 3) return "a cleared cell outside a line of three at " + CellText(x, y);
        }
        cleared.insert(members.begin(), members.end());
    }
    // Emptied only once all groups have passed, so a fault leaves the board as it was.
    for (const auto& [x, y] : cleared) cells[y][x] = 0;
    return {};
}

std::string BoardModel::Apply(const nlohmann::json& boardAction) {
    if (std::string fault = Clear(boardAction); !fault.empty()) return fault;
    // The client's drop: each empty cell, from the bottom, takes the nearest bead above it, or
    // else the column's next new bead.
    std::array<std::vector<int>, kWidth> fresh;
    for (const auto& fall : boardAction.value("fallBeads", nlohmann::json::array())) {
        const int x = fall.value("x", 0);
        if (!OnBoard(x, 0)) return "a fall into column " + std::to_string(x);
        // A column listed twice keeps only its last list of new beads.
        fresh[x].clear();
        for (const auto& bead : fall.value("bead", nlohmann::json::array())) fresh[x].push_back(bead.value("id", 0));
    }
    for (int x = 0; x < kWidth; ++x) {
        size_t next = 0;
        // Going upwards means a cell emptied by a falling bead is visited later and filled in
        // turn. A column 1, 0, 0, 4, 5 from the bottom with new beads 2, 3 becomes 1, 4, 5, 2, 3.
        for (int y = 0; y < kHeight; ++y) {
            if (cells[y][x] != 0) continue;
            int above = y + 1;
            while (above < kHeight && cells[above][x] == 0) ++above;
            if (above < kHeight) {
                cells[y][x] = cells[above][x];
                cells[above][x] = 0;
            } else if (next < fresh[x].size()) {
                cells[y][x] = fresh[x][next++];
            } else {
                return "column " + std::to_string(x) + " left with a hole at row " + std::to_string(y);
            }
        }
        // New beads left over mean the reply cleared fewer cells here than it refilled.
        if (next != fresh[x].size()) return "column " + std::to_string(x) + " given more new beads than it has room for";
    }
    return {};
}

bool BoardModel::HasLine() const {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int e = cells[y][x];
            if (e == 0) continue;
            // Looking right and up is enough, because every line is found from its leftmost or
            // lowest cell.
            if (x + 2 < kWidth && cells[y][x + 1] == e && cells[y][x + 2] == e) return true;
            if (y + 2 < kHeight && cells[y + 1][x] == e && cells[y + 2][x] == e) return true;
        }
    return false;
}

int BoardModel::At(int x, int y) const { return OnBoard(x, y) ? cells[y][x] : 0; }

std::vector<std::string> BoardModel::Rows() const {
    std::vector<std::string> rows;
    for (int y = kHeight - 1; y >= 0; --y) {
        std::string row;
        // One character per cell, so the text shows a digit only for elements 1 to 9.
        for (int x = 0; x < kWidth; ++x) row += cells[y][x] ? static_cast<char>('0' + cells[y][x]) : '.';
        rows.push_back(row);
    }
    return rows;
}

void HitPoints::Join(const nlohmann::json& sides) {
    for (const char* side : {"friends", "enemies"})
        for (const auto& fighter : sides.value(side, nlohmann::json::array())) {
            const int id = fighter.value("id", 0);
            // A fighter enters at full hit points, and joining an id again resets it to full.
            hp[id] = maxHp[id] = fighter.value("maxHp", 0);
            (side == std::string("enemies") ? enemies : friends).push_back(id);
        }
}

std::string HitPoints::Apply(const nlohmann::json& action) {
    const int actor = action.value("actor", 0);
    // `count` comes first because `hp[actor]` would add an unknown id to the map.
    if (!hp.count(actor) || hp[actor] < 1) return "actor " + std::to_string(actor) + " is not standing";
    auto steps = [](const nlohmann::json& holder, const char* kind) { return holder.value(kind, nlohmann::json::array()); };
    // Each step is paired with whether it heals, in the order recovery, attack, front skill. The
    // order matters, as each blow is checked against the hit points left by those before it.
    std::vector<std::pair<bool, nlohmann::json>> all;
    for (const auto& step : steps(action, "recoverySteps")) all.emplace_back(true, step);
    for (const auto& step : steps(action, "attackSteps")) all.emplace_back(false, step);
    if (action.contains("frontSkillAction")) {
        const bool recovery = action["frontSkillAction"].value("recovery", false);
        for (const auto& step : steps(action["frontSkillAction"], "steps")) all.emplace_back(recovery, step);
    }
    for (const auto& [recovery, step] : all)
        for (const auto& target : step.value("targets", nlohmann::json::array())) {
            const int id = target.value("target", 0);
            if (!hp.count(id) || hp[id] < 1) return "target " + std::to_string(id) + " is not standing";
            const int dif = target.value("difHp", 0);
            // A change of 0 passes for both kinds.
            if (recovery ? dif < 0 : dif > 0) return "target " + std::to_string(id) + " changed the wrong way";
            const int after = hp[id] + dif;
            // Changes must already be cut to what the fighter can lose or gain: a blow of -40 on
            // 30 hit points would give -10 and is a fault, -30 is not.
            if (after < 0 || after > maxHp[id])
                return "target " + std::to_string(id) + " taken to " + std::to_string(after) + " of " + std::to_string(maxHp[id]);
            hp[id] = after;
            // Only blows are compared with the reply's own `hp`; for heals that field is not read.
            if (!recovery && hp[id] != target.value("hp", 0))
                return "target " + std::to_string(id) + " left with " + std::to_string(target.value("hp", 0)) +
                       " hit points, " + std::to_string(hp[id]) + " by the blows";
        }
    return {};
}

bool HitPoints::EnemiesLeft() const {
    // `at` cannot throw here, since Join puts each listed id into `hp` as well. With no enemies
    // joined the answer is false.
    for (int id : enemies)
        if (hp.at(id) > 0) return true;
    return false;
}

bool HitPoints::FriendsLeft() const {
    for (int id : friends)
        if (hp.at(id) > 0) return true;
    return false;
}

int HitPoints::Hp(int id) const {
    auto it = hp.find(id);
    // An unknown id reads as 0, the same as a fighter that is down.
    return it == hp.end() ? 0 : it->second;
}

}  // namespace testsupport
