#pragma once
// What the reward model reads of the hero and equipment stores, which are built above it:
// the hero data manager registers the implementation. Until it does, the pool is 0, no hero
// is owned and no piece is held. Main thread only.

#include <cstdint>
#include <optional>

#include "game/core/Service.h"

namespace game {

class NullHeroStorePort;

class HeroStorePort : public Service<HeroStorePort> {
public:
    using Null = NullHeroStorePort;
    virtual ~HeroStorePort() = default;

    // The shared hero-experience pool.
    virtual int32_t HeroExp() = 0;
    // The activated constellation slots of the first owned hero of `heroId`; none when no
    // hero of that id is owned.
    virtual std::optional<int32_t> OwnedHeroConstellation(int32_t heroId) = 0;
    // The form type (0 plain, 1 element-bound, 2 hero-bound) of the held equipment piece
    // `equipUid`; none when it is not held.
    virtual std::optional<int32_t> EquipFormType(int64_t equipUid) = 0;
};

// No hero store: the pool is empty, no hero is owned and no piece is held.
class NullHeroStorePort final : public HeroStorePort {
public:
    int32_t HeroExp() override { return 0; }
    std::optional<int32_t> OwnedHeroConstellation(int32_t) override { return std::nullopt; }
    std::optional<int32_t> EquipFormType(int64_t) override { return std::nullopt; }
};

}  // namespace game
