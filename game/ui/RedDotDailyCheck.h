#pragma once
// Per-day seen markers of the badge tree: a marker needs a check once per game day (04:00 to
// 04:00 local time, by the device clock) until its window marks it. The time of the last
// marking is kept in the device's preference store under the marker's name followed by
// "CheckTime", as decimal milliseconds since 1970 UTC ("0": never); every write is saved.
//
// The store is the engine's preference service (engine::Preferences attached to the engine);
// an engine without one gets an in-memory store, which keeps nothing across runs.

#include <cstdint>
#include <string>

#include "engine/platform/Preferences.h"
#include "game/core/FEvent.h"
#include "game/core/Singleton.h"

namespace game {

class RedDotDailyCheck {
public:
    explicit RedDotDailyCheck(const std::string& name) : saveKey(name + "CheckTime") {}
    RedDotDailyCheck(const RedDotDailyCheck&) = delete;
    RedDotDailyCheck& operator=(const RedDotDailyCheck&) = delete;

    const std::string saveKey;
    int64_t dayCheckTime = -1;  // -1: not read from the store yet
    bool dayChecked = false;    // marked during this run
    FEvent<> OnCheckMarked;

    bool NeedCheck();
    void MarkChecked();
    void MarkUnchecked();

    // The device's preference store of the running engine.
    static engine::Preferences& Store();

private:
    void Write(int64_t value);
};

class RedDotDailyChecks : public Singleton<RedDotDailyChecks> {
public:
    RedDotDailyCheck formLessonDailyCheck{"FormLesson"};
    RedDotDailyCheck dungeonStoneDailyCheck{"DungeonStone"};
    RedDotDailyCheck dungeonEquipDailyCheck{"DungeonEquip"};
    RedDotDailyCheck dungeonGoldDailyCheck{"DungeonGold"};
    RedDotDailyCheck dungeonExpDailyCheck{"DungeonExp"};
    RedDotDailyCheck challengeDailyCheck{"Challenge"};
    RedDotDailyCheck drawNormalDailyCheck{"DrawNormal"};
};

}  // namespace game
