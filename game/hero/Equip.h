#pragma once
// One owned piece of equipment with its sub-stats, as the server sent it. The store keeps it
// behind a shared pointer so that lists and windows see every patch in place.

#include <cstdint>
#include <memory>
#include <vector>

#include "CmdEquip.pb.h"
#include "game/protocol/Proto.h"

namespace game {

struct EquipStat {
    int32_t statId = 0;
    // Hundredths of a percent for a multiplier and for every sub-stat of a percent attribute.
    int32_t value = 0;
    // Identified; an unidentified sub-stat counts for nothing.
    bool active = false;
    // The pending refine candidate; 0 and 0 when there is none.
    int32_t reStatId = 0;
    int32_t reValue = 0;
};

class Equip {
public:
    int64_t equipUid = 0;
    int32_t equipId = 0;
    int32_t level = 0;
    // Experience inside the current level.
    int32_t exp = 0;
    int32_t star = 0;
    // ConstEquip: 0 normal, 1 bound to the element `formParam`, 2 bound to the hero id `formParam`.
    int32_t formType = 0;
    int32_t formParam = 0;
    // A new list at every Load: a holder of the old list keeps the old sub-stats.
    std::shared_ptr<std::vector<EquipStat>> stats = std::make_shared<std::vector<EquipStat>>();
    int64_t equippedHeroUid = 0;
    int32_t breakTimes = 0;
    bool locked = false;

    void Load(const Proto::EquipData& data);

    // The level cap after `bt` limit breaks: 20 + 20 × bt below 2, else 30 + 10 × bt.
    static int32_t GetMaxLevel(int32_t bt) { return bt < 2 ? 20 + 20 * bt : 30 + 10 * bt; }
    int32_t GetMaxLevel() const { return GetMaxLevel(breakTimes); }
    // The sub-stat at `index`, or null outside the list.
    EquipStat* Stat(int32_t index) const;
};

}  // namespace game
