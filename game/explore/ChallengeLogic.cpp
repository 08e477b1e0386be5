/*
 * Derives the reward state from the campaign's progress and the reward table: the row after the
 * last claimed one is the only one looked at. The badge node keeps no result of its own; IsRedDot
 * works it out anew, and three events call UpdateState.
 */
#include "game/explore/ChallengeLogic.h"

#include "game/config/PropChallengeReward.h"
#include "game/config/PropChallengeStage.h"
#include "game/core/Events.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/ui/RedDotDailyCheck.h"

namespace game {

namespace {
constexpr int32_t kStagesPerMapPiece = 16;
}  // namespace

const PropChallengeReward* ChallengeLogic::NextProgressReward() {
    return PropChallengeReward::Get(ExploreCampaignPort::Get().ChallengeProgressLastReward() + 1);
}

bool ChallengeLogic::HasProgressReward() {
    const PropChallengeReward* next = NextProgressReward();
    return next && FunctionalityLogic::ChallengeStageId() >= next->needStage;
}

std::vector<int32_t> ChallengeLogic::MapPieces() {
    std::vector<int32_t> pieces;
    // The division rounds down and 0 is included: 40 stages give 2, 1, 0, exactly 16 give 1, 0,
    // and an empty table still gives piece 0.
    for (auto k = static_cast<int32_t>(PropChallengeStage::GetData().Size()) / kStagesPerMapPiece; k >= 0; --k)
        pieces.push_back(k);
    return pieces;
}

void ChallengeRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    auto update = [this] { UpdateState(); };
    Subscribe(Events::OnEnergyChanged, update);
    Subscribe(Events::OnChallengeStageChanged, update);
    Subscribe(RedDotDailyChecks::Instance().challengeDailyCheck.OnCheckMarked, update);
}

}  // namespace game
