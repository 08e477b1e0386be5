#pragma once
// What the reward model reads of the hero roster and the equipment inventory.

#include "game/player/HeroStorePort.h"

namespace game {

class HeroStore : public HeroStorePort {
public:
    int32_t HeroExp() override;
    std::optional<int32_t> OwnedHeroConstellation(int32_t heroId) override;
    std::optional<int32_t> EquipFormType(int64_t equipUid) override;
};

}  // namespace game
