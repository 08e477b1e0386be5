#pragma once
// What every screen below the explore modes asks of them: the feature gates (which depend on
// the challenge progress) and the dungeon selection a jump writes. The composition root
// registers the implementation with the dungeon record; until then Get() answers with
// NullExploreModesPort (nothing unlocked, and the selection goes nowhere). Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class NullExploreModesPort;

class ExploreModesPort : public Service<ExploreModesPort> {
public:
    using Null = NullExploreModesPort;
    virtual ~ExploreModesPort() = default;

    // The feature of this id is unlocked.
    virtual bool IsUnlock(int32_t functionalityId) = 0;
    // The dungeon and its sub-type that the dungeon windows open at.
    virtual void SetDungeon(int32_t dungeonType, int32_t dungeonSubType) = 0;
};

// No explore modes: every feature locked, no selection.
class NullExploreModesPort : public ExploreModesPort {
public:
    bool IsUnlock(int32_t) override { return false; }
    void SetDungeon(int32_t, int32_t) override {}
};

}  // namespace game
