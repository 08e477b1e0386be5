#pragma once
// What the game reports to the publisher's account and payment SDK. The SDK bridge registers
// its implementation at start-up; until it does, reports go nowhere. Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class Sdk : public Service<Sdk> {
public:
    virtual ~Sdk() = default;

    // The player's level changed from `oldLevel` to `newLevel` (also downwards).
    virtual void OnRoleLevelChange(int32_t oldLevel, int32_t newLevel) = 0;
    // The role was created (its first naming succeeded), then it logged in.
    virtual void OnRoleCreate() {}
    virtual void OnRoleLogin() {}
};

}  // namespace game
