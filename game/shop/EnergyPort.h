#pragma once
// What the energy dialog asks of the campaign, which is built beside the shop: the energy
// purchases made this game day, the energy cap (higher while the month card is open), and the
// purchase itself (coin, command 707, or one energy item), which runs the callback when the
// energy rose by at least 10. Until the campaign registers, no purchase has been made, the cap
// is 0 and a purchase does nothing (logged).

#include <cstdint>
#include <functional>

#include "game/core/Service.h"

namespace game {

class EnergyPort : public Service<EnergyPort> {
public:
    virtual ~EnergyPort() = default;
    virtual int32_t EnergyBuyTimes() = 0;
    virtual int32_t MaxEnergy() = 0;
    virtual void AddEnergy(int32_t costType, int32_t costParam, std::function<void()> callback) = 0;
};

}  // namespace game
