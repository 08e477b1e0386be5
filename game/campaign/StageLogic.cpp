/*
 * Runs the campaign's rules on top of the progress held by StageDataManager. A story start goes
 * through StartPlot, which either hands over to DoStartPlot or asks for the price first;
 * UnlockPlot then pays on the server, records it and starts the story. Energy-gated actions go
 * through EnergyDo, which retries itself after energy was added. The challenge methods keep
 * rankings and rewards from server answers. Server calls that fail leave the stored state as it
 * was.
 */
#include "game/campaign/StageLogic.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "game/campaign/CampaignItemPort.h"
#include "game/campaign/CampaignShopPort.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/StageDataManager.h"
#include "game/config/ConstPlot.h"
#include "game/config/ConstText.h"
#include "game/config/PropChallengeStage.h"
#include "game/config/PropStage.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/player/CostInfo.h"
#include "game/player/CostLogic.h"
#include "game/playerui/UICostConfirm.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"

namespace game {

namespace {

StageDataManager& Data() { return StageDataManager::Instance(); }

// The smallest id above `passed` whose prerequisite is passed; 0 when none.
template <class Row>
int32_t NextAfter(int32_t passed) {
    int32_t best = 0;
    for (const auto& [id, row] : Row::GetData()) {
        // The scan does not rely on table order. With progress 5 and rows 8 (needs 5), 6 (needs 7)
        // and 7 (needs 5), it takes 8, skips 6, then replaces 8 with 7.
        if (!row || row->id <= passed || row->needStage > passed) continue;
        if (best == 0 || row->id < best) best = row->id;
    }
    return best;
}

constexpr int32_t COST_CURRENCY = 1;
constexpr int32_t COST_ITEM = 2;
constexpr size_t TOP_RANKS = 3;

}  // namespace

int32_t StageLogic::GetCurrentStage() const { return NextAfter<PropStage>(Data().StageId); }

// Progress is a single number, so passing stage 7 implies every lower id. A needStage of 0
// therefore counts as passed even for a new player.
bool StageLogic::IsStagePassed(int32_t stageId) const { return Data().StageId >= stageId; }

bool StageLogic::IsStageUnlocked(int32_t stageId) const {
    const PropStage* row = PropStage::Get(stageId);
    return row && IsStagePassed(row->needStage);
}

int32_t StageLogic::GetCurrentChapter() const {
    if (const PropStage* current = PropStage::Get(GetCurrentStage())) return current->chapter;
    // With no current stage left, the chapter comes from the last passed stage, then from the id
    // just below it, and is 0 when neither has a row.
    const int32_t passed = Data().StageId;
    if (const PropStage* last = PropStage::Get(passed)) return last->chapter;
    if (const PropStage* before = PropStage::Get(passed - 1)) return before->chapter;
    return 0;
}

int32_t StageLogic::GetStageIdByChapterNum(int32_t chapter, int32_t num) const {
    for (const PropStage* row : PropStage::GetByChapter(chapter))
        if (row && row->number == num) return row->id;
    return -1;
}

void StageLogic::StartPlot(int32_t stageId, bool recallMode) {
    // Stored before the story can move the progress on; a replay leaves it untouched.
    if (!recallMode) prevStage = GetCurrentStage();
    const PropStage* row = PropStage::Get(stageId);
    if (!row) {
        engine::LogWarning("campaign: no stage {} to start", stageId);
        return;
    }
    // A costType of 0 means no price. Otherwise the story waits for the confirm callback, and
    // returning here keeps it from starting unpaid.
    if (row->costType != 0 && !Data().IsStageUnlocked(stageId)) {
        // The prompt names the price the list below it shows: "50子玉".
        const std::string price =
            std::to_string(row->costNum) + CostLogic::Instance().GetCostName(row->costType, row->costParam);
        UICostConfirm::ShowCostConfirm(ConstText::TEXT_STAGE_UNLOCK_PLOT_NEED, {CostInfo::ValueOf(row->costType, row->costParam, row->costNum)},
                                       [this, stageId] { UnlockPlot(stageId).Forget(); }, {price});
        return;
    }
    DoStartPlot(stageId, recallMode);
}

void StageLogic::DoStartPlot(int32_t stageId, bool recallMode) {
    // Recorded even for a stage without a plot, which then starts nothing.
    currentStage = stageId;
    const PropStage* row = PropStage::Get(stageId);
    if (!row || row->plot == 0) return;
    PlotLogic::Instance().StartPlot(recallMode ? ConstPlot::PLOT_MODE_RECALL : ConstPlot::PLOT_MODE_MAIN, stageId,
                                    row->plot);
}

engine::Task<void> StageLogic::UnlockPlot(int32_t stageId) {
    const PropStage* row = PropStage::Get(stageId);
    if (!row || unlockInFlight) co_return;
    // Checked before the flag is set and the request sent, so a player who cannot pay causes no
    // server call.
    if (!CostLogic::Instance().CanCostWithMessage(row->costType, row->costParam, row->costNum)) co_return;
    unlockInFlight = true;
    // Clears the flag on every way out of the coroutine; without it one failed request would block
    // all later unlocks.
    engine::ScopeExit done{[this] { unlockInFlight = false; }};
    Proto::CmdUnlockStageReqMsg req;
    req.set_stageid(stageId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdUnlockStageRspMsg>(CmdCode::UnlockStage, req);
    if (result.resultCode != RESULT_OK) co_return;
    // The payment is recorded first, so OnStageChanged listeners have run by the time the story
    // starts.
    Data().UnlockStage(stageId);
    DoStartPlot(stageId, false);
}

void StageLogic::Reset() {
    currentStage = 1;
    prevStage = 0;
    lastChapter = 0;
    ranking_Challenge.clear();
    topRanking_Challenge.clear();
    otherRanking_Challenge.clear();
    selfRank_Challenge.Clear();
}

bool StageLogic::IsChallengeStagePassed(int32_t stageId) const { return Data().ChallengeStageId >= stageId; }

int32_t StageLogic::GetCurrentChallengeStage() const {
    const int32_t next = NextAfter<PropChallengeStage>(Data().ChallengeStageId);
    // Once no further challenge stage is open, the last passed one stands in for the current one.
    return next != 0 ? next : Data().ChallengeStageId;
}

engine::Task<void> StageLogic::ReceiveChallengeReward() {
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReceiveChallengeRewardRspMsg>(
        CmdCode::ReceiveChallengeReward);
    if (result.resultCode != RESULT_OK) co_return;
    Data().challengeProgressLastReward = result.data ? result.data->challengereward() : 0;
    Events::OnChallengeStageChanged.Fire();
}

engine::Task<void> StageLogic::LoadChallengeStageRank() {
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadChallengeStageRankingRspMsg>(
        CmdCode::LoadChallengeStageRanking);
    if (result.resultCode != RESULT_OK) co_return;
    const auto& data = result.data ? *result.data : Proto::CmdLoadChallengeStageRankingRspMsg::default_instance();
    selfRank_Challenge = data.selfrank();
    ranking_Challenge.assign(data.ranking().begin(), data.ranking().end());
    // The split lists are rebuilt from empty, or a second load would append to the first. Five
    // entries give three in the top list and two in the other.
    topRanking_Challenge.clear();
    otherRanking_Challenge.clear();
    for (size_t i = 0; i < ranking_Challenge.size(); ++i)
        (i < TOP_RANKS ? topRanking_Challenge : otherRanking_Challenge).push_back(ranking_Challenge[i]);
}

void StageLogic::ShowAddEnergy(Callback callBack) {
    CampaignShopPort::Get().ShowAddEnergy(std::move(callBack));
}

void StageLogic::EnergyDo(int32_t needEnergy, Callback callback) {
    if (Data().Energy() < needEnergy) {
        // The retry checks the energy again instead of assuming it is enough: needing 20 with 5
        // left, a gain of 10 brings the prompt up once more. The callback runs only when the
        // amount suffices, and nothing is deducted here.
        ShowAddEnergy([this, needEnergy, callback] { EnergyDo(needEnergy, callback); });
        return;
    }
    if (callback) callback();
}

engine::Task<void> StageLogic::AddEnergy(int32_t costType, int32_t costParam, Callback callback) {
    // Read before the await because neither branch returns a result; success is judged by the
    // difference afterwards.
    const int32_t old = Data().Energy();
    if (costType == COST_CURRENCY) {
        co_await BuyEnergy();
    } else if (costType == COST_ITEM) {
        co_await CampaignItemPort::Get().UseItem(costParam, 1);
    } else {
        co_return;
    }
    // From 30, the callback runs at 40 but not at 39, so a point regenerated during the wait does
    // not pass for a purchase. The 64-bit sum cannot overflow.
    if (callback && int64_t{Data().Energy()} >= int64_t{old} + MIN_ENERGY_GAIN) callback();
}

engine::Task<void> StageLogic::BuyEnergy() {
    // A second call during a running purchase returns at once without sending anything.
    if (buyInFlight) co_return;
    buyInFlight = true;
    engine::ScopeExit done{[this] { buyInFlight = false; }};
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdBuyEnergyRspMsg>(CmdCode::BuyEnergy);
    if (result.resultCode != RESULT_OK) co_return;
    ++Data().energyBuyTimes;
    // The amount shown is half the maximum in whole points, so a maximum of 125 would read 62.
    MessageUtils::ShowText(ConstText::TEXT_REWARD_GET, {"体力", std::to_string(Data().MaxEnergy() / 2)});
}

}  // namespace game
