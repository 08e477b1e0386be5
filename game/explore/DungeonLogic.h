#pragma once
// The dungeon rules the client decides itself (which stages are open) and the current
// selection that the dungeon screens write and the battle flow reads.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace game {

struct PropDungeonStone;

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

    // A stage row's name: the first three characters of a longer name.
    static std::string StageNameText(const std::string& name);
    // A stone row's tip: "每周" + its weekdays' names joined with "、" + "开放".
    static std::string StoneTipText(const PropDungeonStone& stone);
    // The index of the first stone open on `weekday` (1 Monday to 7 Sunday), or `previous`
    // when none is.
    static int32_t OpenStoneIndex(const std::vector<const PropDungeonStone*>& stones, int32_t weekday, int32_t previous);
    // Today's weekday on the device's local date, 1 Monday to 7 Sunday.
    static int32_t TodayWeekday();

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
