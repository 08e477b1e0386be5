#pragma once
// What the explore modes read of the shop's achievements, which are built beside them: an
// achievement counter of the account (the best combo). The composition root registers the
// implementation at start-up; until then Get() answers with NullExploreAchievementPort (0).
// Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class NullExploreAchievementPort;

class ExploreAchievementPort : public Service<ExploreAchievementPort> {
public:
    using Null = NullExploreAchievementPort;
    virtual ~ExploreAchievementPort() = default;

    virtual int32_t AchievementValue(int32_t achievementId) = 0;
};

// No achievements: every counter at 0.
class NullExploreAchievementPort : public ExploreAchievementPort {
public:
    int32_t AchievementValue(int32_t) override { return 0; }
};

}  // namespace game
