#pragma once
// What the home-base scene asks of the hero subsystem, which is built beside it: the hero ids
// the player owns (its walkers are chosen from them). The composition root registers the
// implementation at start-up; until then Get() answers with NullHomeBaseHeroPort (none).
// Main thread only.

#include <cstdint>
#include <vector>

#include "game/core/Service.h"

namespace game {

class NullHomeBaseHeroPort;

class HomeBaseHeroPort : public Service<HomeBaseHeroPort> {
public:
    using Null = NullHomeBaseHeroPort;
    virtual ~HomeBaseHeroPort() = default;

    virtual std::vector<int32_t> OwnedHeroIds() = 0;
};

// No hero subsystem: no hero owned, so no walker.
class NullHomeBaseHeroPort : public HomeBaseHeroPort {
public:
    std::vector<int32_t> OwnedHeroIds() override { return {}; }
};

}  // namespace game
