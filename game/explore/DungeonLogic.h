#pragma once
// The dungeon rules the client decides itself (which stages are open) and the current
// selection that the dungeon screens write and the battle flow reads.

#include <cstdint>

#include "game/core/Singleton.h"

namespace game {

class DungeonLogic : public Singleton<DungeonLogic> {
public:
    // Open when the player has a record of the stage; else, with the level at the stage's
    // `needLevel`, when it is the first of its ladder or the stage before it is passed. A
    // stage without a table row is closed.
    bool IsUnlock(int32_t dungeonStageId) const;
    bool IsPassed(int32_t dungeonStageId) const;
    int32_t GetConditionCount(int32_t dungeonStageId) const;

    // The entry popup's go for `dungeonStageId`: error 2102 for an equipment stage with the
    // equipment store full; with a stone ticket and the energy of an entry the player is
    // asked which to pay with; a ticket alone pays; else the energy pays (with the energy
    // purchase offered when short). The server takes the ticket or the energy.
    void EnterStage();

    // Choosing a kind forgets the stone chosen under the previous one.
    void SelectDungeon(int32_t type);

    int32_t dungeonType = 0;
    // The stone of a weekly kind; 0 when none is chosen.
    int32_t dungeonSubType = 0;
    int32_t dungeonStageId = 0;
    // The entry pays with one stone ticket instead of energy.
    bool useItem = false;
};

}  // namespace game
