#pragma once
// Whether a feature exists in this build and whether the player has opened it. Stateless:
// every answer is computed from the player's level, the challenge-stage progress and the
// feature table, so screens re-ask instead of keeping their own copy of the rule.

#include <cstdint>

#include "game/core/GameConfig.h"
#include "game/core/Singleton.h"

namespace game {

class FunctionalityLogic : public Singleton<FunctionalityLogic> {
public:
    // Level and challenge progress both reach the row's needs. A feature without a row is
    // closed (and reported once per call site by the log).
    bool IsUnlock(int32_t funcId) const;
    // The same rule; a failure shows text 2801 (level short, checked first) or 2802.
    bool IsUnlockWithMessage(int32_t funcId) const;
    // The play-speed gate: only the challenge progress is tested; a failure shows text 2803
    // with the needed stage and `speed`.
    bool IsUnlockWithMessage(int32_t funcId, int32_t speed) const;
    // `deployed` and (not `testOnly` or a build with test features).
    bool IsDeployed(int32_t funcId) const;

    // The build's test-feature switch; a test may flip it.
    bool enableTestFunctionality = GameConfig::enableTestFunctionality;

    static int32_t PlayerLevel();
    static int32_t ChallengeStageId();
};

}  // namespace game
