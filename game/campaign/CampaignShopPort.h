#pragma once
// What the campaign's energy asks of the shop, which it registers with its story window: the
// month card (it raises the energy cap) and the energy dialog. Until then Get() answers with
// NullCampaignShopPort: no month card, and no dialog (logged). Main thread only.

#include <functional>

#include "engine/core/Log.h"
#include "game/core/Service.h"

namespace game {

class NullCampaignShopPort;

class CampaignShopPort : public Service<CampaignShopPort> {
public:
    using Null = NullCampaignShopPort;
    virtual ~CampaignShopPort() = default;

    // The device time is before the month card's expiry.
    virtual bool IsMonthCardOpen() = 0;
    // Opens the energy dialog; its OK runs `okFunc` (may be empty) after the gain.
    virtual void ShowAddEnergy(std::function<void()> okFunc) = 0;
};

// No shop: no month card, and no energy dialog to offer.
class NullCampaignShopPort : public CampaignShopPort {
public:
    bool IsMonthCardOpen() override { return false; }
    void ShowAddEnergy(std::function<void()>) override { engine::LogWarning("campaign: no energy dialog in this build"); }
};

}  // namespace game
