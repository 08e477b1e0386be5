#pragma once
// What the console asks of the story player, which is built above it: the campaign registers
// the implementation. Until it does, the console's story test has nothing to play and says so
// in the log. Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class StoryPlayerPort : public Service<StoryPlayerPort> {
public:
    virtual ~StoryPlayerPort() = default;

    // PlotLogic.StartPlot: plays the story `plotId` in `plotMode` with `plotParam`.
    virtual void StartPlot(int32_t plotMode, int32_t plotParam, int32_t plotId) = 0;
};

}  // namespace game
