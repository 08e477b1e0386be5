/*
 * Runs the trial tower's purchases, claims and ranking load, and derives what its window and
 * badges show. The counters live in TrainDataManager; only the ranking is kept here. A request
 * sets its in-flight flag, waits, and on success updates the counters before OnTrialChanged makes
 * the badges ask again. The Can functions show their own error, so a caller needs only the result.
 */
#include "game/explore/TrialLogic.h"

#include <algorithm>
#include <functional>
#include <string>

#include "game/config/ConfigCommon.h"
#include "game/config/ConstError.h"
#include "game/config/ConstText.h"
#include "game/config/PropTrialReward.h"
#include "game/config/PropTrialStage.h"
#include "game/core/Events.h"
#include "game/explore/RequestGuard.h"
#include "game/explore/ExploreHeroPort.h"
#include "game/explore/TrainDataManager.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"

namespace game {

namespace {
TrainDataManager& Counters() { return TrainDataManager::Instance(); }
}  // namespace

engine::Task<void> TrialLogic::BuyTrialQuickPass() {
    RequestGuard guard(buyInFlight);
    if (!guard.acquired) co_return;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdBuyTrialQuickPassRspMsg>(
        CmdCode::BuyTrialQuickPass);
    if (result.resultCode != RESULT_OK) co_return;
    // Counted here, as the reply's body is not read. Going from none bought to one adds a pass to
    // those left and raises the next price from 20 to 40.
    ++Counters().trialQuickPassBuyCount;
    Events::OnTrialChanged.Fire();
}

engine::Task<void> TrialLogic::ReceiveTrialReward() {
    RequestGuard guard(rewardInFlight);
    if (!guard.acquired) co_return;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReceiveTrialRewardRspMsg>(
        CmdCode::ReceiveTrialReward);
    if (result.resultCode != RESULT_OK) co_return;
    // The running number comes from the server and is not counted up here; NextProgressReward
    // continues from it.
    Counters().trialQuickPassLastReward = result.data ? result.data->trialreward() : 0;
    Events::OnTrialChanged.Fire();
}

engine::Task<void> TrialLogic::LoadTrialRank() {
    RequestGuard guard(rankInFlight);
    if (!guard.acquired) co_return;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadTrialRankingRspMsg>(
        CmdCode::LoadTrialRanking);
    if (result.resultCode != RESULT_OK) co_return;
    const auto& data = result.data ? *result.data : Proto::CmdLoadTrialRankingRspMsg::default_instance();
    selfRank = data.selfrank();
    ranking.assign(data.ranking().begin(), data.ranking().end());
    // Splits the rows in the order received: five rows give three on top and two below, while two
    // rows give two on top and an empty rest. The cap keeps the iterators in range for short
    // lists.
    const size_t top = std::min<size_t>(ranking.size(), 3);
    topRanking.assign(ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(top));
    otherRanking.assign(ranking.begin() + static_cast<std::ptrdiff_t>(top), ranking.end());
}

void TrialLogic::OnBuyQuickPassClick() {
    if (Counters().TrialQuickPassBuyLeft() <= 0) {
        MessageUtils::ShowError(ConstError::ERROR_TRIAL_MAX_BUY_COUNT);
        return;
    }
    // The price is the one for the count at the time the dialog opens. Nothing is sent until the
    // player confirms.
    MessageUtils::ShowConfirm(
        ConstText::TEXT_TRIAL_BUY_TIMES_CONFIRM, [this] { BuyTrialQuickPass().Forget(); },
        {std::to_string(Counters().TrialQuickPassPrice())});
}

bool TrialLogic::CanChallenge() const {
    if (ConfigCommon::IsEquipFull(ExploreHeroPort::Get().EquipCount())) {
        MessageUtils::ShowError(ConstError::ERROR_EQUIP_MAX);
        return false;
    }
    return true;
}

// Storage is checked first, so a player with both a full store and no passes sees only the storage
// error.
bool TrialLogic::CanQuickPass() const {
    if (!CanChallenge()) return false;
    if (Counters().TrialQuickPassLeft() <= 0) {
        MessageUtils::ShowError(ConstError::ERROR_TRIAL_MAX_COUNT);
        return false;
    }
    return true;
}

// Relies on reward ids running without gaps: after reward 4 it looks up 5, and a missing row means
// there is nothing more to claim.
const PropTrialReward* TrialLogic::NextProgressReward() {
    return PropTrialReward::Get(Counters().trialQuickPassLastReward + 1);
}

bool TrialLogic::HasReward() {
    const PropTrialReward* next = NextProgressReward();
    return next && Counters().trialStageId >= next->needStage;
}

std::string TrialLogic::ProgressText() {
    const PropTrialReward* next = NextProgressReward();
    if (!next) return "0/0";
    // Floors climbed past a reward not yet claimed count toward it only up to its floor: the
    // text reads "3/3" with the claim lit, never more than its total.
    const int32_t reached = std::min(Counters().trialStageId, next->needStage);
    return std::to_string(reached) + "/" + std::to_string(next->needStage);
}

// The total is the daily free count and stays fixed, so one bought and none used reads "3/2".
std::string TrialLogic::QuickPassCountText() { return std::to_string(Counters().TrialQuickPassLeft()) + "/2"; }

std::vector<int32_t> TrialLogic::FloorIds() {
    std::vector<int32_t> floors;
    for (const auto& [id, row] : PropTrialStage::GetData()) floors.push_back(id);
    // DefaultFloorIndex relies on this descending order to find the lowest floor at the end.
    std::sort(floors.begin(), floors.end(), std::greater<>());
    return floors;
}

// For floors {3, 2, 1}, nothing passed gives index 2 and floor 2 passed gives index 1. An empty
// list gives 0, so the caller must not take the result as proof that a row exists.
int32_t TrialLogic::DefaultFloorIndex(const std::vector<int32_t>& floors) {
    const int32_t passed = Counters().trialStageId;
    if (passed == 0) return floors.empty() ? 0 : static_cast<int32_t>(floors.size()) - 1;
    auto it = std::find(floors.begin(), floors.end(), passed);
    return it == floors.end() ? 0 : static_cast<int32_t>(it - floors.begin());
}

// With floor 5 the highest passed, 6 gives 1, 7 gives 0, 5 gives 2 and 4 gives 3. The next floor
// is tested first because it is also above the passed one.
int32_t TrialLogic::FloorState(int32_t floor) {
    const int32_t passed = Counters().trialStageId;
    if (floor == passed + 1) return 1;
    if (floor > passed) return 0;
    return floor == passed ? 2 : 3;
}

int32_t TrialLogic::NextFloor() { return Counters().trialStageId + 1; }

void TrialProgressRewardRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnTrialChanged, [this] { UpdateState(); });
}

void TrialQuickPassRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnTrialChanged, [this] { UpdateState(); });
}

// Bought passes count as well, so buying one can light the badge again through OnTrialChanged.
bool TrialQuickPassRedDotNode::IsRedDot() {
    return Counters().trialStageId >= 1 && Counters().TrialQuickPassLeft() > 0;
}

}  // namespace game
