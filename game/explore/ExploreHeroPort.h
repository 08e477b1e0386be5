#pragma once
// What the explore modes ask of the hero subsystem, which is built beside them: the number of
// equipment pieces held (the equipment cap of the modes' rewards) and the hero list's
// selection a quest's jump makes. The composition root registers the implementation at
// start-up; until then Get() answers with NullExploreHeroPort, as an account with no
// equipment. Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class NullExploreHeroPort;

class ExploreHeroPort : public Service<ExploreHeroPort> {
public:
    using Null = NullExploreHeroPort;
    virtual ~ExploreHeroPort() = default;

    virtual int32_t EquipCount() = 0;
    // Makes the owned hero of `heroId` the hero list's selection (nothing when none is owned).
    virtual void SelectHero(int32_t heroId) = 0;
};

// No hero subsystem: no equipment, no selection.
class NullExploreHeroPort : public ExploreHeroPort {
public:
    int32_t EquipCount() override { return 0; }
    void SelectHero(int32_t) override {}
};

}  // namespace game
