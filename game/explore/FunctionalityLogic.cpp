/*
 * Answers whether a feature is open or deployed by finding its table row and testing the row's
 * needs against the player's level and challenge progress. All four queries fetch the row through
 * one helper that logs a missing row, and each turns that null into a plain false. The two message
 * variants also tell the player which need is short.
 */
#include "game/explore/FunctionalityLogic.h"

#include <string>

#include "engine/core/Log.h"
#include "game/config/ConstText.h"
#include "game/config/PropFunctionality.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/player/Player.h"
#include "game/ui/MessageUtils.h"

namespace game {

namespace {

const PropFunctionality* Row(int32_t funcId) {
    const PropFunctionality* row = PropFunctionality::Get(funcId);
    if (!row) engine::LogWarning("feature {} has no row in the feature table: treated as closed", funcId);
    return row;
}

}  // namespace

// Without a player the level counts as 0, so a row that needs level 1 or more is refused by the
// level test below.
int32_t FunctionalityLogic::PlayerLevel() {
    const Player* me = Player::Me();
    return me ? me->level : 0;
}

// The highest challenge stage passed: a feature opens once that stage is passed, not while it
// is merely the next one to play.
int32_t FunctionalityLogic::ChallengeStageId() { return ExploreCampaignPort::Get().ChallengeStageId(); }

bool FunctionalityLogic::IsUnlock(int32_t funcId) const {
    const PropFunctionality* row = Row(funcId);
    return row && row->IsOpen(PlayerLevel(), ChallengeStageId());
}

bool FunctionalityLogic::IsUnlockWithMessage(int32_t funcId) const {
    const PropFunctionality* row = Row(funcId);
    if (!row) return false;
    // Reaching the need exactly is enough: with a need of 10, level 9 is refused and level 10 goes
    // on to the stage test. The early return keeps it to one message when both needs are short.
    if (PlayerLevel() < row->needPlayerLevel) {
        MessageUtils::ShowText(ConstText::TEXT_FUNCTIONALITY_LOCK_BY_PLAYER_LEVEL, {std::to_string(row->needPlayerLevel)});
        return false;
    }
    if (ChallengeStageId() < row->needChallengeStage) {
        MessageUtils::ShowText(ConstText::TEXT_FUNCTIONALITY_LOCK_BY_CHALLENGE_STAGE,
                               {std::to_string(row->needChallengeStage)});
        return false;
    }
    return true;
}

bool FunctionalityLogic::IsUnlockWithMessage(int32_t funcId, int32_t speed) const {
    const PropFunctionality* row = Row(funcId);
    if (!row) return false;
    // `speed` only fills the text and does not affect the outcome.
    if (ChallengeStageId() >= row->needChallengeStage) return true;
    MessageUtils::ShowText(ConstText::TEXT_FUNCTIONALITY_LOCK_SPEED_CHALLENGE_STAGE,
                           {std::to_string(row->needChallengeStage), std::to_string(speed)});
    return false;
}

bool FunctionalityLogic::IsDeployed(int32_t funcId) const {
    const PropFunctionality* row = Row(funcId);
    return row && row->IsDeployed(enableTestFunctionality);
}

}  // namespace game
