#pragma once
// What the draw window asks of the hero subsystem, which is built beside it: the new-hero
// window for a hero the player did not own, and the constellation raise that fortuna beads of
// an N hero bring. Until the hero subsystem registers, no new-hero window shows (the reveal
// goes on at once) and the raise waits for the hero data's next load.

#include <cstdint>

#include "engine/core/Task.h"
#include "game/core/Service.h"

namespace game {

class NullDrawHeroPort;

class DrawHeroPort : public Service<DrawHeroPort> {
public:
    using Null = NullDrawHeroPort;
    virtual ~DrawHeroPort() = default;
    // Completes when the new-hero window reports it is done.
    virtual engine::Task<void> ShowNewHero(int32_t heroId) = 0;
    virtual void AddConstellation(int32_t heroId, int32_t count) = 0;
};

// No hero subsystem: no new-hero window (the reveal goes on at once), no raise.
class NullDrawHeroPort final : public DrawHeroPort {
public:
    engine::Task<void> ShowNewHero(int32_t) override { return engine::CompletedTask(); }
    void AddConstellation(int32_t, int32_t) override {}
};

}  // namespace game
