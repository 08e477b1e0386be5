/*
 * Keeps one side's fighters in two views: a 5 × 2 grid for lookups by stand, and a list for walks
 * over the whole side. Both hold engine::Ref handles and read them through Get(), so a dead
 * character is skipped instead of dereferenced. Add and Remove update both views together.
 */
#include "game/battle/BattleSide.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/battle/BattleObjects.h"

namespace game {

void BattleSide::Add(Character& character) {
    if (character.standX >= 0 && character.standX < 5 && character.standY >= 0 && character.standY < 2)
        characters[static_cast<size_t>(character.standX)][static_cast<size_t>(character.standY)] = engine::Ref<Character>(character);
    // A stand outside 5 × 2 still joins the list, so List and HasSnipe find a character that At
    // and GetFront cannot.
    characterList.emplace_back(character);
}

void BattleSide::Remove(Character& character) {
    if (character.standX >= 0 && character.standX < 5 && character.standY >= 0 && character.standY < 2) {
        auto& cell = characters[static_cast<size_t>(character.standX)][static_cast<size_t>(character.standY)];
        // The cell may have passed to a later arrival, whose entry must stay.
        if (cell.Target() == &character) cell.Reset();
    }
    std::erase_if(characterList, [&](const engine::Ref<Character>& c) { return c.Target() == &character; });
}

Character* BattleSide::At(int32_t row, int32_t column) const {
    if (row < 0 || row >= 5 || column < 0 || column >= 2) return nullptr;
    return characters[static_cast<size_t>(row)][static_cast<size_t>(column)].Get();
}

std::vector<Character*> BattleSide::GetFront() const {
    std::vector<Character*> front;
    for (int32_t row = 0; row < 5; ++row) {
        if (Character* c = At(row, 0))
            front.push_back(c);
        else if (Character* back = At(row, 1))
            front.push_back(back);
    }
    return front;
}

bool BattleSide::HasSnipe() const {
    for (Character* c : List())
        if (c->IsSnipe()) return true;
    return false;
}

std::vector<Character*> BattleSide::List() const {
    std::vector<Character*> list;
    for (const auto& c : characterList)
        if (Character* live = c.Get()) list.push_back(live);
    return list;
}

void BattleSide::ClearAll() {
    for (auto& row : characters)
        for (auto& cell : row) cell.Reset();
    // List() returns a separate vector, so the loop does not depend on characterList staying
    // unchanged.
    for (Character* c : List()) RecycleOrDestroy(c->GetGameObject());
    characterList.clear();
}

void BattleSide::ClearAllNoRecyle() {
    for (auto& row : characters)
        for (auto& cell : row) cell.Reset();
    for (Character* c : List()) engine::Destroy(&c->GetGameObject());
    characterList.clear();
}

}  // namespace game
