/*
 * Turns the player's actions on commissions into stories, windows or server requests, and applies
 * the replies to the data manager. Accept, complete and give up share one helper that lets a
 * single request per commission out and discards replies that span a logout; afterwards they work
 * on the list as it then stands and fire OnCommissionChanged. CommissionGo picks the next step
 * from progress and state, and OnEndCommissionPlot takes over when a story ends, to complete or
 * accept the commission.
 */
#include "game/campaign/CommissionLogic.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "CmdCommission.pb.h"
#include "engine/core/Log.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/UICommission.h"
#include "game/config/ConstCommission.h"
#include "game/config/ConstPlot.h"
#include "game/config/PropCommission.h"
#include "game/config/PropCommissionLevel.h"
#include "game/config/PropPlot.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/TaskLogic.h"
#include "game/ui/JumpUILogic.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// Marks a commission's request as out for the life of the request.
class PendingGuard {
public:
    // The insert result tells whether this guard added the id. A second guard for the same id
    // doesn't own it, so its destructor leaves the first request's mark in place.
    PendingGuard(std::set<int32_t>& set, int32_t id) : set(set), id(id), owned(set.insert(id).second) {}
    ~PendingGuard() {
        if (owned) set.erase(id);
    }
    // A copy would also believe it owns the id, and the first of the two to die would end the mark
    // early.
    PendingGuard(const PendingGuard&) = delete;
    PendingGuard& operator=(const PendingGuard&) = delete;
    bool Owned() const { return owned; }

private:
    std::set<int32_t>& set;
    int32_t id;
    bool owned;
};

CommissionDataManager& Data() { return CommissionDataManager::Instance(); }
}  // namespace

const PropCommissionLevel* CommissionLogic::LevelRow(int32_t commissionId, int32_t level) {
    return PropCommissionLevel::Get(commissionId, level);
}

int32_t CommissionLogic::GetCommissionCompleteValue(int32_t commissionId, int32_t level) const {
    const PropCommissionLevel* row = LevelRow(commissionId, level);
    return row ? row->value : 0;
}

std::string CommissionLogic::GetCommissionCompleteString(int32_t commissionId, int32_t level) const {
    const PropCommission* commission = PropCommission::Get(commissionId);
    if (!commission) return {};
    const PropCommissionLevel* row = LevelRow(commissionId, level);
    if (!row) return commission->condDesc;
    const int32_t params[] = {row->param1, row->param2};
    return TaskLogic::Instance().GetCondString(commission->condDesc, commission->completeCond, row->value, params, {});
}

void CommissionLogic::StartCommissionPlot(int32_t commissionId, int32_t plotId) {
    // A story id without a script row starts nothing; the commission waits in its state.
    if (plotId == 0 || !PropPlot::Get(plotId)) {
        engine::LogWarning("commission {}: story {} has no script", commissionId, plotId);
        return;
    }
    PlotLogic::Instance().StartPlot(ConstPlot::PLOT_MODE_COMMISSION, commissionId, plotId);
}

// Progress is tested before state, so an offered commission that already meets its target goes to
// the end story, not to the window. With target 3, value 3 starts the end story. With value 1, an
// accepted story commission starts its start story, any other accepted one jumps from the list but
// opens the window from a marker, and an offered one opens the window.
void CommissionLogic::CommissionGo(bool fromPlot, int32_t commissionId) {
    const CommissionState* state = Data().Find(commissionId);
    if (!state || state->state == ConstCommission::COMMISSION_STATE_COMPLETED) return;
    const PropCommissionLevel* row = LevelRow(commissionId, state->level);
    // Without a level row the target is 0, so a value of 0 or more ends in the branch below, which
    // then has no story to start.
    const int64_t target = row ? row->value : 0;
    if (state->value >= target) {
        if (row) StartCommissionPlot(commissionId, row->endPlot);
        return;
    }
    if (state->state == ConstCommission::COMMISSION_STATE_RECEIVED) {
        const PropCommission* commission = PropCommission::Get(commissionId);
        if (commission && commission->type == ConstCommission::COMMISSION_TYPE_PLOT) {
            if (row) StartCommissionPlot(commissionId, row->startPlot);
        } else if (!fromPlot) {
            CommissionGoto(commissionId, state->level);
        } else {
            UIManager::Instance().OpenUI<UICommission>(std::make_shared<UICommissionParam>(commissionId));
        }
        return;
    }
    UIManager::Instance().OpenUI<UICommission>(std::make_shared<UICommissionParam>(commissionId));
}

void CommissionLogic::CommissionGoto(int32_t commissionId, int32_t level) {
    const PropCommission* commission = PropCommission::Get(commissionId);
    const PropCommissionLevel* row = LevelRow(commissionId, level);
    if (!commission || !row) return;
    if (commission->type == ConstCommission::COMMISSION_TYPE_PLOT)
        StartCommissionPlot(commissionId, row->startPlot);
    else
        JumpUILogic::Instance().JumpUI(row->jumpUI, row->jumpParam1, row->jumpParam2, 0);
}

namespace {
// Sends one request about a commission: the reply when it succeeded for the same account;
// none when the request failed, another request about the commission is out, or a logout
// came in between.
template <class Req, class Rsp>
engine::Task<std::optional<Rsp>> CommissionRequest(std::set<int32_t>& pending, int32_t cmd, int32_t commissionId) {
    // Lives in the coroutine's frame, so the id stays marked across the wait and is released on
    // every way out, failures included.
    PendingGuard guard(pending, commissionId);
    if (!guard.Owned()) co_return std::nullopt;
    const uint64_t generation = Data().Generation();
    Req req;
    req.set_commissionid(commissionId);
    auto result = co_await NetManager::Instance().SendNetMessage<Rsp>(cmd, req);
    // A logout during the wait changes the generation; the reply then belongs to the earlier
    // session and must not touch the list now held.
    if (result.resultCode != RESULT_OK || generation != Data().Generation()) co_return std::nullopt;
    co_return result.data ? std::move(*result.data) : Rsp();
}
}  // namespace

engine::Task<void> CommissionLogic::AcceptCommission(int32_t commissionId) {
    auto reply = co_await CommissionRequest<Proto::CmdAcceptCommissionReqMsg, Proto::CmdAcceptCommissionRspMsg>(
        pending, CmdCode::AcceptCommission, commissionId);
    if (!reply) co_return;
    // Looked up again: a push may have changed the list meanwhile.
    if (CommissionState* state = Data().Find(commissionId))
        state->state = ConstCommission::COMMISSION_STATE_RECEIVED;
    Events::OnCommissionChanged.Fire();
}

engine::Task<void> CommissionLogic::CompleteCommission(int32_t commissionId) {
    // Kept here as well because the request helper only covers its own wait; the level-up
    // animation below is a second one during which a logout can happen.
    const uint64_t generation = Data().Generation();
    // The level the request completes: the server's push of the next level may come in before
    // the reply is taken up, and must not be counted as the level completed.
    const CommissionState* asked = Data().Find(commissionId);
    if (!asked) co_return;
    const int32_t level = asked->level;
    auto reply = co_await CommissionRequest<Proto::CmdCompleteCommissionReqMsg, Proto::CmdCompleteCommissionRspMsg>(
        pending, CmdCode::CompleteCommission, commissionId);
    if (!reply) co_return;
    // Not the pointer from before the request: a push, a reload or a logout may have changed the
    // map during the wait, and an erased entry would leave that pointer dangling.
    CommissionState* state = Data().Find(commissionId);
    if (!state) co_return;
    if (reply->hasnext()) {
        state->state = ConstCommission::COMMISSION_STATE_RECEIVED;
        // The INT32_MAX test keeps level + 1 from overflowing, here and where the level is stored.
        if (playCommissionUpLevel && level < INT32_MAX) {
            // A copy, because the member may be reset or replaced while the animation is
            // suspended, and the callable must outlive the coroutine it started.
            auto play = playCommissionUpLevel;
            co_await play(commissionId, level, level + 1);
            // The animation was another wait, so the entry is looked up afresh. The id alone is
            // not enough: after a logout a new list may hold the same id.
            state = Data().Find(commissionId);
            if (!state || generation != Data().Generation()) co_return;
        }
        // The level the reply moved on from, plus one: a push that already brought the new
        // level meanwhile is not counted twice.
        if (level < INT32_MAX) state->level = level + 1;
        Events::OnCommissionChanged.Fire();
        co_return;
    }
    // The last level is done. The entry stays in the list, since FinishedCount finds finished
    // commissions by scanning it.
    state->state = ConstCommission::COMMISSION_STATE_COMPLETED;
    Events::OnCommissionMapChanged.Fire();
    auto& data = Data();
    // Raised locally from the constants: 50 becomes 75, and four commissions reach 100, where a
    // fifth changes nothing.
    data.activeness = std::min(data.activeness + CommissionDataManager::ACTIVENESS_PER_COMMISSION,
                               CommissionDataManager::MAX_ACTIVENESS);
    Events::OnCommissionChanged.Fire();
}

engine::Task<void> CommissionLogic::GiveUpCommission(int32_t commissionId) {
    auto reply = co_await CommissionRequest<Proto::CmdGiveUpCommissionReqMsg, Proto::CmdGiveUpCommissionRspMsg>(
        pending, CmdCode::GiveUpCommission, commissionId);
    if (!reply) co_return;
    // Erased by id, so it does no harm if the entry has already gone during the wait.
    Data().commissionStates.erase(commissionId);
    Events::OnCommissionChanged.Fire();
}

// The reward belongs to no single commission, so one flag takes the place of the pending set: a
// second call while the first is out returns at once.
engine::Task<void> CommissionLogic::TakeDailyActiveReward() {
    if (rewardPending) co_return;
    rewardPending = true;
    const uint64_t generation = Data().Generation();
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdTakeDailyActiveRewardRspMsg>(
        CmdCode::TakeDailyActiveReward);
    // Cleared before the result is looked at, so a failed request or a logout doesn't block the
    // next attempt.
    rewardPending = false;
    if (result.resultCode != RESULT_OK || generation != Data().Generation()) co_return;
    auto& data = Data();
    // Marks every tier reached as taken, with the same division the quest-list red dot uses:
    // activeness 75 gives 3, 100 gives 5. Activeness is read after the wait, so points gained
    // meanwhile count too.
    data.receiveLevel = data.activeness / CommissionDataManager::ACTIVENESS_PER_TIER;
    Events::OnCommissionChanged.Fire();
}

// The end of a story commission's story sends the completion without a progress check here. For
// the other types, one at its target is handed in, an offered one below it is accepted, and one
// accepted but below target is left alone.
engine::Task<void> CommissionLogic::OnEndCommissionPlot(int32_t commissionId) {
    const PropCommission* commission = PropCommission::Get(commissionId);
    if (commission && commission->type == ConstCommission::COMMISSION_TYPE_PLOT) {
        // Awaited, so the caller resumes only after the reply and any level-up animation; the
        // requests further down are let go without waiting.
        co_await CompleteCommission(commissionId);
        co_return;
    }
    const CommissionState* state = Data().Find(commissionId);
    if (!state) co_return;
    if (state->value >= GetCommissionCompleteValue(commissionId, state->level))
        CompleteCommission(commissionId).Forget();
    else if (state->state == ConstCommission::COMMISSION_STATE_NEW)
        AcceptCommission(commissionId).Forget();
}

}  // namespace game
