#pragma once
// What the campaign's energy purchase asks of the hero subsystem's items, which it registers
// with its story window: the use of an energy item. Until then Get() answers with
// NullCampaignItemPort, which uses nothing (logged). Main thread only.

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "game/core/Service.h"

namespace game {

class NullCampaignItemPort;

class CampaignItemPort : public Service<CampaignItemPort> {
public:
    using Null = NullCampaignItemPort;
    virtual ~CampaignItemPort() = default;

    // Request 602 for `num` of the item; completes when the reply has arrived.
    virtual engine::Task<void> UseItem(int32_t itemId, int32_t num) = 0;
};

// No items: nothing is used.
class NullCampaignItemPort : public CampaignItemPort {
public:
    engine::Task<void> UseItem(int32_t, int32_t) override {
        engine::LogWarning("campaign: no item use in this build");
        return engine::CompletedTask();
    }
};

}  // namespace game
