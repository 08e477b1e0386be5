#pragma once
// Builders of the server's battle records for tests: boards from rows of digits, the board the
// scene shows read back the same way, characters, sides, cleared groups, falls and blows. Shared
// by the battle tests and the scripted battles of the end-to-end tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CmdGameplay.pb.h"
#include "game/battle/Bead.h"
#include "game/battle/Gameplay.h"
#include "game/protocol/Proto.h"

namespace testsupport {

namespace Proto = game::Proto;
using BeadList = google::protobuf::RepeatedPtrField<Proto::BeadInfo>;

// A board from five lines of six digits, the top row first as it is drawn; '+' after a digit
// marks it strengthened. Gives the 30 entries in wire order (bottom row first).
inline BeadList Board(const std::vector<std::string>& rowsTopFirst) {
    BeadList list;
    for (int y = 0; y < 5; ++y) {
        const std::string& row = rowsTopFirst[static_cast<size_t>(4 - y)];
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i] == '+') {
                list[list.size() - 1].set_strengthen(true);
                continue;
            }
            list.Add()->set_id(row[i] - '0');
        }
    }
    return list;
}

// The board's cells as five lines, top row first ('.' for an empty cell).
inline std::vector<std::string> Cells(const game::Gameplay& scene) {
    std::vector<std::string> rows;
    for (int y = 4; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 6; ++x) {
            const game::Bead* bead = scene.BeadAt(x, y);
            row += bead ? static_cast<char>('0' + bead->id) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

inline Proto::BattleObjData Hero(int32_t id, int32_t pos, int32_t heroId, int32_t element, int32_t attack = 1000,
                                 int32_t recovery = 100, int32_t maxHp = 1000) {
    Proto::BattleObjData data;
    data.set_id(id);
    data.set_pos(pos);
    data.set_type(1);
    data.set_heroid(heroId);
    data.set_level(10);
    data.set_element(element);
    data.set_maxhp(maxHp);
    data.set_attack(attack);
    data.set_recovery(recovery);
    return data;
}

inline Proto::BattleObjData Monster(int32_t id, int32_t pos, int32_t monsterId = 2001, int32_t maxHp = 900,
                                    int32_t element = 1) {
    Proto::BattleObjData data;
    data.set_id(id);
    data.set_pos(pos);
    data.set_type(2);
    data.set_monsterid(monsterId);
    data.set_level(5);
    data.set_element(element);
    data.set_maxhp(maxHp);
    data.set_attack(80);
    return data;
}

inline Proto::BattlefieldData Field(std::vector<Proto::BattleObjData> friends, std::vector<Proto::BattleObjData> enemies) {
    Proto::BattlefieldData data;
    for (auto& f : friends) *data.add_friends() = f;
    for (auto& e : enemies) *data.add_enemies() = e;
    return data;
}

inline Proto::BeadGroup Group(std::initializer_list<std::pair<int, int>> cells) {
    Proto::BeadGroup group;
    for (auto [x, y] : cells) {
        auto* pos = group.add_beads();
        pos->set_x(x);
        pos->set_y(y);
    }
    return group;
}

inline Proto::FallBeadInfo Fall(int32_t x, std::initializer_list<int32_t> ids) {
    Proto::FallBeadInfo fall;
    fall.set_x(x);
    for (int32_t id : ids) fall.add_bead()->set_id(id);
    return fall;
}

inline Proto::BattleActionTarget Hit(int32_t target, int32_t difHp, int32_t hp) {
    Proto::BattleActionTarget entry;
    entry.set_target(target);
    entry.set_difhp(difHp);
    entry.set_hp(hp);
    return entry;
}

inline Proto::BattleActionStep Step(std::initializer_list<Proto::BattleActionTarget> targets) {
    Proto::BattleActionStep step;
    for (const auto& t : targets) *step.add_targets() = t;
    return step;
}

// The attack of `actor`, its steps in order (each its targets' hits at once).
inline Proto::BattleAction Action(int32_t actor, std::initializer_list<Proto::BattleActionStep> steps) {
    Proto::BattleAction action;
    action.set_actor(actor);
    for (const auto& s : steps) *action.add_attacksteps() = s;
    return action;
}

}  // namespace testsupport
