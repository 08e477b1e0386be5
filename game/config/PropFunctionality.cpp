// Rules of the feature-unlock table (the record class is generated from Tables.schema).

#include "game/config/PropFunctionality.h"

namespace game {

// A feature exists in this build when deployed, and a test-only one only in test builds.
bool PropFunctionality::IsDeployed(bool enableTestFunctionality) const {
    return deployed && (!testOnly || enableTestFunctionality);
}

// Open once the player's level and highest passed challenge stage reach the row's needs
// (deployment is not part of this test).
bool PropFunctionality::IsOpen(int32_t playerLevel, int32_t challengeStageId) const {
    return playerLevel >= needPlayerLevel && challengeStageId >= needChallengeStage;
}

}  // namespace game
