#pragma once
// What the console asks of the story player, which is built above it: the campaign registers
// the implementation. Until it does, the console's story test has nothing to play and says so
// in the log. Main thread only.

#include <cstdint>

#include "engine/core/Log.h"
#include "game/core/Service.h"

namespace game {

class NullStoryPlayerPort;

class StoryPlayerPort : public Service<StoryPlayerPort> {
public:
    using Null = NullStoryPlayerPort;
    virtual ~StoryPlayerPort() = default;

    // PlotLogic.StartPlot: plays the story `plotId` in `plotMode` with `plotParam`.
    virtual void StartPlot(int32_t plotMode, int32_t plotParam, int32_t plotId) = 0;
};

// No story player: the story test has nothing to play.
class NullStoryPlayerPort final : public StoryPlayerPort {
public:
    void StartPlot(int32_t, int32_t, int32_t plotId) override {
        engine::LogWarning("console: no story player to test story {}", plotId);
    }
};

}  // namespace game
