#pragma once
// What the explore modes read of the campaign, which they are built on but which keeps their
// energy and the challenge progress: the energy and its purchase offer, the challenge stages,
// the progress reward and the challenge ranking. The composition root registers the
// implementation at start-up; until then Get() answers with NullExploreCampaignPort, as an
// account with no energy and no challenge played. Main thread only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "CmdStage.pb.h"
#include "engine/core/Task.h"
#include "game/core/Service.h"
#include "game/protocol/Proto.h"

namespace game {

class NullExploreCampaignPort;

class ExploreCampaignPort : public Service<ExploreCampaignPort> {
public:
    using Null = NullExploreCampaignPort;
    virtual ~ExploreCampaignPort() = default;

    // The player's current energy.
    virtual int32_t CurrentEnergy() = 0;
    // Runs `start` once the energy reaches `need`, offering the energy purchase while it does
    // not; the player may give up (then nothing runs).
    virtual void EnergyDo(int32_t need, std::function<void()> start) = 0;
    // The highest challenge stage passed (0 before any). The feature gates and the progress
    // reward read this one, not the next stage.
    virtual int32_t ChallengeStageId() = 0;
    // The stage the player faces next (0: none).
    virtual int32_t CurrentChallengeStage() = 0;
    // The running number of the last challenge progress reward claimed.
    virtual int32_t ChallengeProgressLastReward() = 0;
    // The claim of the next progress reward, not awaited.
    virtual void ReceiveChallengeReward() = 0;
    // The ranking load; then its first three rows.
    virtual engine::Task<void> LoadChallengeStageRank() = 0;
    virtual std::vector<Proto::ChallengeStageRankingItemData> ChallengeTopRanking() = 0;
};

// No campaign: no energy, no stage, no reward, no ranking. The start of an energy cost runs
// only when the energy already suffices.
class NullExploreCampaignPort : public ExploreCampaignPort {
public:
    int32_t CurrentEnergy() override { return 0; }
    void EnergyDo(int32_t need, std::function<void()> start) override {
        if (CurrentEnergy() >= need && start) start();
    }
    int32_t ChallengeStageId() override { return 0; }
    int32_t CurrentChallengeStage() override { return 0; }
    int32_t ChallengeProgressLastReward() override { return 0; }
    void ReceiveChallengeReward() override {}
    engine::Task<void> LoadChallengeStageRank() override { return engine::CompletedTask(); }
    std::vector<Proto::ChallengeStageRankingItemData> ChallengeTopRanking() override { return {}; }
};

}  // namespace game
