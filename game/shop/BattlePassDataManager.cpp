/*
 * Keeps the client's copy of the battle pass and lights two badges from it. A load replaces the
 * task map whole, while a push merges into it unless the season's id changed; both pass their
 * plain fields through StoreScalars. The optional task map doubles as the mark that a load has
 * succeeded, and pushes are refused while it is empty. The generation counter, raised by
 * ClearData, lets a load still waiting for its reply notice that its session is over.
 */
#include "game/shop/BattlePassDataManager.h"

#include "engine/core/Log.h"
#include "game/config/ConstBattlePass.h"
#include "game/config/ConstFunctionality.h"
#include "game/config/PropBattlePassReward.h"
#include "game/config/PropBattlePassTask.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/ExploreModesPort.h"

namespace game {

void BattlePassTask::Load(const Proto::BattlePassTaskData& data) {
    taskId = data.taskid();
    value = data.value();
    state = data.state();
}

bool BattlePassTask::IsReached() const {
    // Tested first because the progress of a completed task may still be at or above its target.
    if (state == ConstBattlePass::TASK_STATE_COMPLETE) return false;
    const PropBattlePassTask* row = PropBattlePassTask::Get(taskId);
    return row && value >= row->value;
}

// A template because the load reply and push 3201 are different message types that share these
// field names. It is defined here, not in the header, so only code in this source file can
// instantiate it.
template <class M>
void BattlePassDataManager::StoreScalars(const M& msg) {
    battlePassId = msg.battlepassid();
    level = msg.level();
    exp = msg.exp();
    receiveLevel = msg.receivelevel();
    receiveLevelPay = msg.receivelevelpay();
    payState = msg.paystate();
    lastDayUpdateTime = msg.lastdayupdatetime();
    lastWeekUpdateTime = msg.lastweekupdatetime();
}

engine::Task<bool> BattlePassDataManager::LoadData() {
    // Copied before the wait; ClearData raises the member, so a difference after the wait means a
    // logout came in between.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadBattlePassDataRspMsg>(
        CmdCode::LoadBattlePassData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("battle pass arrived after logout: dropped");
        co_return false;
    }
    // A success without a body is read as the default message: no tasks and zero fields, yet the
    // pass then counts as loaded.
    const auto& data = result.data ? *result.data : Proto::CmdLoadBattlePassDataRspMsg::default_instance();
    // Filled apart from the member, so tasks that the reply no longer lists disappear when it is
    // moved in.
    std::map<int32_t, BattlePassTask> tasks;
    for (const auto& t : data.tasks()) tasks[t.taskid()].Load(t);
    battlePassTasks = std::move(tasks);
    StoreScalars(data);
    co_return true;
}

engine::Task<bool> BattlePassDataManager::ReloadData() {
    if (!co_await LoadData()) co_return false;
    Events::OnBattlePassChanged.Fire();
    co_return true;
}

void BattlePassDataManager::ClearData() {
    ++generation;
    battlePassTasks.reset();
    // The default message sets all the plain fields to zero; battlePassId 0 also keeps
    // PassFeatureOpen false, and with it both badges dark.
    StoreScalars(Proto::CmdLoadBattlePassDataRspMsg::default_instance());
}

engine::Task<bool> BattlePassDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnBattlePassChanged); }

void BattlePassDataManager::UpdateBattlePassData(const Proto::CmdPushUpdateBattlePassDataRspMsg& msg) {
    if (!battlePassTasks) {
        engine::LogWarning("push 3201 before the battle pass was loaded: ignored");
        return;
    }
    // Must be read before StoreScalars overwrites battlePassId; afterwards the two ids would be
    // equal and a new season's tasks would be looked up among the old ones.
    const int32_t oldId = battlePassId;
    StoreScalars(msg);
    if (msg.battlepassid() != oldId) {
        battlePassTasks->clear();
        for (const auto& t : msg.tasks()) (*battlePassTasks)[t.taskid()].Load(t);
        Events::OnBattlePassChanged.Fire();
        return;
    }
    // Within the same season the push may list only some tasks: those it leaves out keep their
    // progress and state.
    for (const auto& t : msg.tasks()) {
        auto it = battlePassTasks->find(t.taskid());
        if (it == battlePassTasks->end()) {
            engine::LogWarning("push 3201: task {} is not in the season, skipped", t.taskid());
            continue;
        }
        it->second.value = t.value();
        it->second.state = t.state();
    }
    Events::OnBattlePassChanged.Fire();
}

std::optional<int32_t> BattlePassDataManager::NextLevelExp() const {
    // Keeps level + 1 from overflowing, which is undefined for signed integers.
    if (level >= INT32_MAX) return std::nullopt;
    const PropBattlePassReward* row = PropBattlePassReward::Get(battlePassId, level + 1);
    if (!row) return std::nullopt;
    return row->exp;
}

namespace {
bool PassFeatureOpen() {
    return BattlePassDataManager::Instance().battlePassId != 0 &&
           ExploreModesPort::Get().IsUnlock(ConstFunctionality::FUNC_BATTLE_PASS);
}
}  // namespace

void BattlePassRewardRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnBattlePassChanged, [this] { UpdateState(); });
}

bool BattlePassRewardRedDotNode::IsRedDot() {
    if (!PassFeatureOpen()) return false;
    const auto& pass = BattlePassDataManager::Instance();
    // At level 5 with receiveLevel 5 and receiveLevelPay 3, the free side is done and the badge
    // lights only when payState is not PAY_STATE_NORMAL.
    return pass.receiveLevel < pass.level ||
           (pass.payState != ConstBattlePass::PAY_STATE_NORMAL && pass.receiveLevelPay < pass.level);
}

void BattlePassTaskRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnBattlePassChanged, [this] { UpdateState(); });
}

bool BattlePassTaskRedDotNode::IsRedDot() {
    const auto& pass = BattlePassDataManager::Instance();
    // At MAX_LEVEL the badge stays dark even when tasks are reached.
    if (pass.level >= BattlePassDataManager::MAX_LEVEL || !PassFeatureOpen()) return false;
    const auto* tasks = pass.Tasks();
    if (!tasks) return false;
    for (const auto& [id, task] : *tasks) {
        const PropBattlePassTask* row = PropBattlePassTask::Get(id);
        if (row && row->cycle == cycleType && task.IsReached()) return true;
    }
    return false;
}

}  // namespace game
