#pragma once
// What the windows ask of the hero subsystem, which is built on the window layer: a hero's
// figure in a widget, the new-hero reveal, and the information windows of items, costs and
// equipment. The hero subsystem registers the implementation at start-up; until then Get()
// answers with NullHeroWindowsPort, which shows nothing. Main thread only.

#include <cstdint>

#include "engine/core/Task.h"
#include "game/core/Service.h"

namespace engine {
class GameObject;
}

namespace game {

class NullHeroWindowsPort;

class HeroWindowsPort : public Service<HeroWindowsPort> {
public:
    using Null = NullHeroWindowsPort;
    virtual ~HeroWindowsPort() = default;

    virtual void ShowHeroFigure(engine::GameObject& figure, int32_t heroId) = 0;
    // The enhance window's first tab and piece, for the next time it opens.
    virtual void SetEquipEnhance(int32_t tab, int64_t equipUid) = 0;
    // The new-hero window; completes when its show has finished.
    virtual engine::Task<void> ShowNewHero(int32_t heroId) = 0;
    // The information window of a currency (3) or an item (4).
    virtual void ShowItemInfo(int32_t rewardType, int32_t rewardParam) = 0;
    // The information window of a cost's currency (1) or item (2).
    virtual void ShowInfoCost(int32_t costType, int32_t costParam) = 0;
    // Currency or item information, or the preview of an equipment id (6).
    virtual void ShowInfoRewardPreview(int32_t rewardType, int32_t rewardParam) = 0;
    // The equipment information window of a held piece (the piece selected, no hero and no slot
    // being equipped).
    virtual void ShowEquipInfo(int64_t equipUid) = 0;
};

// No hero subsystem: no figure, no window, and the reveal is over at once.
class NullHeroWindowsPort : public HeroWindowsPort {
public:
    void ShowHeroFigure(engine::GameObject&, int32_t) override {}
    void SetEquipEnhance(int32_t, int64_t) override {}
    engine::Task<void> ShowNewHero(int32_t) override { return engine::CompletedTask(); }
    void ShowItemInfo(int32_t, int32_t) override {}
    void ShowInfoCost(int32_t, int32_t) override {}
    void ShowInfoRewardPreview(int32_t, int32_t) override {}
    void ShowEquipInfo(int64_t) override {}
};

}  // namespace game
