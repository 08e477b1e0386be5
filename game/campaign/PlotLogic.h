#pragma once
// The one entry of every story run: it records the run's mode, parameter and first node for
// the story player, enters the new player's first story after the steps already done, and
// completes a campaign stage on the server when its story ends.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"

namespace game {

class PlotLogic : public Singleton<PlotLogic> {
public:
    static constexpr int32_t FIRST_STAGE = 1;
    static constexpr int32_t FIRST_GUIDE = 1;

    void StartPlot(int32_t mode, int32_t param, int32_t id);
    // The node after the first node of `command` on the chain of first successors from `plotId`
    // (the chain's last node when none has it), and the image of the last scene node on the way.
    static std::pair<int32_t, std::string> SkipCommand(int32_t plotId, int32_t command);
    // The end of a campaign story: completes the stage, shows its rewards, then lets the open
    // campaign map play its advance once the reward display is idle.
    engine::Task<void> CompleteStage();
    // Claims a plot reward; the story goes on whatever the result.
    engine::Task<void> ReceivePlotReward(int32_t plotRewardId);

    // The main procedure's first question: while no stage is passed the new player's first
    // story starts (true) in place of the main screen.
    static bool StartFirstStoryIfDue();

    // The open campaign map's marker advance, run once the reward display is idle.
    std::function<void()> onStageAdvance;

    int32_t plotMode = 0;
    int32_t plotParam = 0;
    int32_t plotId = 0;

private:
    // A failed completion where the story offers no way back: try again, or leave the story.
    static void OfferRetry();
    bool completeInFlight = false;
};

}  // namespace game
