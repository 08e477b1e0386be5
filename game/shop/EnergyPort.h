#pragma once
// What the energy dialog asks of the campaign, which is built beside the shop: the energy
// purchases made this game day, the energy cap (higher while the month card is open), and the
// purchase itself (coin, command 707, or one energy item), which runs the callback when the
// energy rose by at least 10. Until the campaign registers, no purchase has been made, the cap
// is 0 and a purchase does nothing (logged).

#include <cstdint>
#include <functional>

#include "engine/core/Log.h"
#include "game/core/Service.h"

namespace game {

class NullEnergyPort;

class EnergyPort : public Service<EnergyPort> {
public:
    using Null = NullEnergyPort;
    virtual ~EnergyPort() = default;
    virtual int32_t EnergyBuyTimes() = 0;
    virtual int32_t MaxEnergy() = 0;
    virtual void AddEnergy(int32_t costType, int32_t costParam, std::function<void()> callback) = 0;
};

// No campaign: nothing bought today, no cap, and a purchase does nothing.
class NullEnergyPort final : public EnergyPort {
public:
    int32_t EnergyBuyTimes() override { return 0; }
    int32_t MaxEnergy() override { return 0; }
    void AddEnergy(int32_t, int32_t, std::function<void()>) override {
        engine::LogWarning("no campaign to buy energy from");
    }
};

}  // namespace game
