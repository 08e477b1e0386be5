#pragma once
// BattleSide: one side of the battle field, ten stands (5 rows × 2 columns, column 0 the front)
// with their occupants, and its characters in the order they came.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/battle/Character.h"

namespace game {

class BattleSide {
public:
    static constexpr int32_t SIDE_FRIEND = 0;
    static constexpr int32_t SIDE_ENEMY = 1;

    int32_t side = 0;
    // The occupant of each stand, [row][column].
    std::array<std::array<engine::Ref<Character>, 2>, 5> characters;
    // In the order they were added.
    std::vector<engine::Ref<Character>> characterList;

    // Into its stand's cell (a replaced occupant stays in the list) and onto the list.
    void Add(Character& character);
    void Remove(Character& character);
    // Per row, the column-0 occupant, else the column-1 one.
    std::vector<Character*> GetFront() const;
    bool HasSnipe() const;
    // The characters of the list still alive, in order.
    std::vector<Character*> List() const;
    Character* At(int32_t row, int32_t column) const;
    // Every cell emptied, every listed character returned to its pool (or destroyed).
    void ClearAll();
    void ClearAllNoRecyle();
};

}  // namespace game
