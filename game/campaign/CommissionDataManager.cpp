/*
 * Keeps the player's commission list in step with the server and works out from it whether the two
 * commission red dots are lit. A load builds a whole new list and swaps it in, a push patches
 * single records, and a logout empties everything and moves the generation on, so that a reply
 * still under way is refused. Pushes and day refreshes end in OnCommissionChanged, on which both
 * red-dot nodes recompute themselves.
 */
#include "game/campaign/CommissionDataManager.h"

#include "engine/core/Log.h"
#include "game/campaign/CommissionLogic.h"
#include "game/config/ConstCommission.h"
#include "game/config/PropCommission.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

void CommissionState::Load(const Proto::CommissionStateData& data) {
    commissionId = data.commissionid();
    state = data.state();
    level = data.level();
    data1 = data.data1();
    data2 = data.data2();
    value = data.value();
}

engine::Task<bool> CommissionDataManager::LoadData() {
    // Taken before the wait: ClearData can run while the request is out, and only a comparison
    // with the earlier number shows that it did.
    const uint64_t loadGeneration = generation;
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadCommissionDataRspMsg>(CmdCode::LoadCommissionData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("commission data arrived after logout: dropped");
        co_return false;
    }
    // A successful result without a body is read as the default message, so there is no null to
    // dereference.
    const Proto::CmdLoadCommissionDataRspMsg& data =
        result.data ? *result.data : Proto::CmdLoadCommissionDataRspMsg::default_instance();
    // Built aside and moved in whole, so a commission the reply no longer lists disappears. If an
    // id came twice, the later record would win.
    std::map<int32_t, CommissionState> states;
    for (const auto& record : data.commissionstates()) states[record.commissionid()].Load(record);
    commissionStates = std::move(states);
    activeness = data.activeness();
    receiveLevel = data.receivelevel();
    co_return true;
}

void CommissionDataManager::ClearData() {
    ++generation;
    commissionStates.clear();
    activeness = 0;
    receiveLevel = 0;
}

engine::Task<bool> CommissionDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnCommissionChanged); }

// Commissions the message doesn't name keep their state. The event fires once, after the last
// record, so listeners see the whole push applied.
void CommissionDataManager::UpdateCommissionState(const Proto::CmdPushUpdateCommissionStateRspMsg& msg) {
    for (const auto& record : msg.commissionstates()) {
        if (CommissionState* held = Find(record.commissionid()))
            held->Load(record);
        else if (PropCommission::Get(record.commissionid()))
            // Offered since the load: the player holds it now, as the next load would say.
            commissionStates[record.commissionid()].Load(record);
    }
    Events::OnCommissionChanged.Fire();
}

CommissionState* CommissionDataManager::Find(int32_t commissionId) {
    auto it = commissionStates.find(commissionId);
    return it == commissionStates.end() ? nullptr : &it->second;
}

const CommissionState* CommissionDataManager::Find(int32_t commissionId) const {
    auto it = commissionStates.find(commissionId);
    return it == commissionStates.end() ? nullptr : &it->second;
}

int32_t CommissionDataManager::FinishedCount() const {
    int32_t count = 0;
    for (const auto& [id, state] : commissionStates)
        if (state.state == ConstCommission::COMMISSION_STATE_COMPLETED) ++count;
    return count;
}

int32_t CommissionDataManager::UnfinishedCount() const {
    // Offered, accepted and target-reached commissions all count here: 6 held with 2 finished
    // gives 4.
    return static_cast<int32_t>(commissionStates.size()) - FinishedCount();
}

void CommissionMapRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnCommissionChanged, [this] { UpdateState(); });
}

bool CommissionMapRedDotNode::IsRedDot() {
    const auto& data = CommissionDataManager::Instance();
    // Both tests are needed: with 5 held and 4 finished one is still open, yet the dot is off.
    return data.UnfinishedCount() > 0 && data.FinishedCount() < 4;
}

void CommissionQuestListRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnCommissionChanged, [this] { UpdateState(); });
}

bool CommissionQuestListRedDotNode::IsRedDot() {
    const auto& data = CommissionDataManager::Instance();
    const auto& logic = CommissionLogic::Instance();
    // Hand-ins are looked for before the finished count is tested, so one lights the dot even
    // after four are finished.
    for (const auto& [id, state] : data.commissionStates)
        if (state.state != ConstCommission::COMMISSION_STATE_COMPLETED &&
            state.value >= logic.GetCommissionCompleteValue(id, state.level))
            return true;
    if (data.UnfinishedCount() == 0) return false;
    if (data.FinishedCount() < 4) return true;
    // Integer division gives the tier reached: activeness 75 is tier 3, so the dot is lit while
    // receiveLevel is 0 to 2.
    return data.receiveLevel < data.activeness / CommissionDataManager::ACTIVENESS_PER_TIER;
}

}  // namespace game
