// Rules of the common configuration (the class is generated from Tables.schema).

#include "game/config/ConfigCommon.h"

#include <algorithm>

#include "game/config/RuleHelpers.h"

namespace game {

int32_t ConfigCommon::MaxEnergy(bool monthCard) { return monthCard ? MAX_ENERGY_MONTH_CARD : MAX_ENERGY; }

// Seconds per regained energy point.
int32_t ConfigCommon::EnergyRecoverInterval(bool monthCard) {
    return monthCard ? ENERGY_RECOVER_INTERVAL_MONTH_CARD : ENERGY_RECOVER_INTERVAL;
}

// The stored energy plus one point per whole interval since the server's last energy update
// (times in ms). Recovery never lifts the value above the cap, and stored energy already
// above the cap stays as it is; an interval of 0 (or less) regains nothing.
int32_t ConfigCommon::CurrentEnergy(int32_t stored, int64_t updateTimeMs, int64_t nowMs, bool monthCard) {
    const int64_t interval = EnergyRecoverInterval(monthCard);
    if (interval <= 0) return stored;
    const int64_t periodMs = interval * 1000;
    if (nowMs - updateTimeMs < periodMs) return stored;
    const int64_t energy = int64_t{stored} + (nowMs - updateTimeMs) / periodMs;
    const int32_t cap = MaxEnergy(monthCard);
    if (energy > cap) return std::max(stored, cap);
    return SaturatingInt32(energy);
}

// The energy one purchase gives: half of the current cap.
int32_t ConfigCommon::EnergyPurchaseAmount(bool monthCard) { return MaxEnergy(monthCard) / 2; }

// Equipment-granting actions are refused once the player owns this many pieces.
bool ConfigCommon::IsEquipFull(int32_t equipCount) { return equipCount >= MAX_EQUIP_COUNT; }

// The most equipment-granting items one use may consume: the smaller of the owned count and
// the free equipment places, where fewer than 2 free places count as 1; never below 1.
int32_t ConfigCommon::EquipItemUseLimit(int32_t owned, int32_t equipCount) {
    const int64_t free = std::max<int64_t>(int64_t{MAX_EQUIP_COUNT} - equipCount, 1);
    return SaturatingInt32(std::max<int64_t>(std::min<int64_t>(owned, free), 1));
}

}  // namespace game
