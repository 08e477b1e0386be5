// Rules of the common configuration (the class is generated from Tables.schema).

#include "game/config/ConfigCommon.h"

#include <algorithm>

#include "game/config/RuleHelpers.h"
#include "game/protocol/EnergyRecovery.h"

namespace game {

int32_t ConfigCommon::MaxEnergy(bool monthCard) { return monthCard ? MAX_ENERGY_MONTH_CARD : MAX_ENERGY; }

// Seconds per regained energy point.
int32_t ConfigCommon::EnergyRecoverInterval(bool monthCard) {
    return monthCard ? ENERGY_RECOVER_INTERVAL_MONTH_CARD : ENERGY_RECOVER_INTERVAL;
}

// The stored energy plus one point per whole interval since the server's last energy update
// (times in ms), by the recovery rule of EnergyRecovery (which saturates on absurd times).
int32_t ConfigCommon::CurrentEnergy(int32_t stored, int64_t updateTimeMs, int64_t nowMs, bool monthCard) {
    return EnergyRecovery::Current(stored, updateTimeMs, nowMs, EnergyRecoverInterval(monthCard), MaxEnergy(monthCard));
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
