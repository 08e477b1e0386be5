#pragma once
// What the challenge and trial windows ask of the social screens' leaderboards, which are
// built beside them. The composition root registers the implementation at start-up; until
// then Get() answers with NullExploreRankingPort, which opens nothing. Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class NullExploreRankingPort;

class ExploreRankingPort : public Service<ExploreRankingPort> {
public:
    using Null = NullExploreRankingPort;
    virtual ~ExploreRankingPort() = default;

    // The leaderboard of that type, not awaited.
    virtual void OpenRankUI(int32_t type) = 0;
};

// No leaderboards: nothing opens.
class NullExploreRankingPort : public ExploreRankingPort {
public:
    void OpenRankUI(int32_t) override {}
};

}  // namespace game
