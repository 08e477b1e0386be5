#pragma once
// What the main screen, the home base and the jumps ask of the campaign, which is built on the
// window layer: the map's chapter, the challenge stage, the commissions and the energy. The
// campaign registers the implementation with its story window; until then Get() answers with
// NullCampaignProgressPort (no stage, no commission, no energy). Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class NullCampaignProgressPort;

class CampaignProgressPort : public Service<CampaignProgressPort> {
public:
    using Null = NullCampaignProgressPort;
    virtual ~CampaignProgressPort() = default;

    // The chapter the campaign map opens at.
    virtual void SetLastChapter(int32_t chapter) = 0;
    // Id of the current challenge stage (0: none).
    virtual int32_t CurrentChallengeStage() = 0;
    // Any commission state exists.
    virtual bool HasCommissionStates() = 0;
    // The player's current energy, regeneration included.
    virtual int32_t Energy() = 0;
};

// No campaign: no stage, no commission, no energy, and the chapter goes nowhere.
class NullCampaignProgressPort : public CampaignProgressPort {
public:
    void SetLastChapter(int32_t) override {}
    int32_t CurrentChallengeStage() override { return 0; }
    bool HasCommissionStates() override { return false; }
    int32_t Energy() override { return 0; }
};

}  // namespace game
