#pragma once
// What the hero window's home-hero button asks of the player profile, which is built above the
// hero subsystem. The composition root registers the implementation at start-up; until then
// Get() answers with NullHomeHeroPort, which changes nothing. Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class NullHomeHeroPort;

class HomeHeroPort : public Service<HomeHeroPort> {
public:
    using Null = NullHomeHeroPort;
    virtual ~HomeHeroPort() = default;

    // Makes the hero the one the main screen shows (its request, not awaited).
    virtual void ChangeHomeHero(int32_t heroId) = 0;
};

// No profile: nothing changes.
class NullHomeHeroPort : public HomeHeroPort {
public:
    void ChangeHomeHero(int32_t) override {}
};

}  // namespace game
