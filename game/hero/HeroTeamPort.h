#pragma once
// What the hero list's team button asks of the battle flow, which is built on the hero
// subsystem: the team setup. The composition root registers the implementation at start-up;
// until then Get() answers with NullHeroTeamPort, which opens nothing. Main thread only.

#include "game/core/Service.h"

namespace game {

class NullHeroTeamPort;

class HeroTeamPort : public Service<HeroTeamPort> {
public:
    using Null = NullHeroTeamPort;
    virtual ~HeroTeamPort() = default;

    // Opens the team setup, not awaited.
    virtual void OpenTeamSetting() = 0;
};

// No battle flow: no team setup.
class NullHeroTeamPort : public HeroTeamPort {
public:
    void OpenTeamSetting() override {}
};

}  // namespace game
