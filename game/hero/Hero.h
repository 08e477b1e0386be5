#pragma once
// One owned hero as the server sent it. Plain record: the roster keeps it behind a shared
// pointer, so lists and windows see every patch of a reply or a push in place.

#include <cstdint>
#include <map>
#include <vector>

#include "CmdHero.pb.h"
#include "game/protocol/Proto.h"

namespace game {

class Hero {
public:
    int64_t heroUid = 0;
    int32_t heroId = 0;
    int32_t level = 0;
    int32_t rankLv = 0;
    // Equipment slot (1 to 5) → unique id of the piece worn there; an empty slot has no key.
    std::map<int32_t, int64_t> equips;
    // Activated skill slots: 0 to constellation - 1 are unlocked.
    int32_t constellation = 0;
    // Level of each skill slot, by slot index, as the server sent them.
    std::vector<int32_t> skillLevels;
    bool gift = false;

    // Replaces every field from the record; a slot given twice keeps its last piece.
    void Load(const Proto::HeroData& data);

    bool IsSkillUnlock(int32_t index) const { return index < constellation; }
    // The level of slot `index`; 0 for a slot the server sent no level for.
    int32_t GetSkillLevel(int32_t index) const;
    // The skill in slot `index` (constellation table); 1 when the table has no such row.
    int32_t GetSkillId(int32_t index) const;
};

}  // namespace game
