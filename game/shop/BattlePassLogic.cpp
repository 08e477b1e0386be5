/*
 * Sends the pass's claims and purchases and turns a task's config row into a jump or a text. Each
 * request coroutine holds an InFlight guard on its flag until it ends, the wait for the reply
 * included. Completing one task and completing all share a flag, so neither can start while the
 * other is out. Replies that report a level-up, and successful level purchases, end in
 * PlayLevelUp.
 */
#include "game/shop/BattlePassLogic.h"

#include "CmdBattlePass.pb.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "game/config/PropBattlePassTask.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"
#include "game/shop/BattlePassDataManager.h"
#include "game/shop/TaskLogic.h"
#include "game/ui/JumpUILogic.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// One request of a kind at a time.
struct InFlight {
    // A guard made while the flag is already up gets entered == false, and its caller has to
    // return without sending.
    explicit InFlight(bool& flag) : flag(flag), entered(!flag) {
        if (entered) flag = true;
    }
    ~InFlight() {
        // Only the guard that raised the flag lowers it; otherwise a refused second tap would free
        // the flag while the first request is still out.
        if (entered) flag = false;
    }
    bool& flag;
    const bool entered;
};
}  // namespace

void BattlePassLogic::PlayLevelUp() {
    // The reply can arrive after the window has closed, so both the callback and the loaded window
    // are checked.
    if (playLevelUp && UIManager::Instance().IsLoaded("UIBattlePass")) playLevelUp();
}

engine::Task<void> BattlePassLogic::ReceiveBattlePassReward() {
    InFlight guard(receiving);
    if (!guard.entered) co_return;
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdReceiveBattlePassRewardRspMsg>(
        CmdCode::ReceiveBattlePassReward);
}

engine::Task<void> BattlePassLogic::CompleteBattlePassTask(int32_t taskId) {
    InFlight guard(completing);
    if (!guard.entered) co_return;
    Proto::CmdCompleteBattlePassTaskReqMsg req;
    req.set_taskid(taskId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdCompleteBattlePassTaskRspMsg>(
        CmdCode::CompleteBattlePassTask, req);
    // The body is tested before levelup() is read, so a success without a body plays nothing.
    if (result.resultCode == RESULT_OK && result.data && result.data->levelup()) PlayLevelUp();
}

engine::Task<void> BattlePassLogic::CompleteAllBattlePassTask() {
    InFlight guard(completing);
    if (!guard.entered) co_return;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdCompleteAllBattlePassTaskRspMsg>(
        CmdCode::CompleteAllBattlePassTask);
    if (result.resultCode == RESULT_OK && result.data && result.data->levelup()) PlayLevelUp();
}

engine::Task<void> BattlePassLogic::BuyBattlePassLevel(int32_t levels) {
    // Zero or a negative count is dropped before the guard, so it neither sends a request nor
    // touches the flag.
    if (levels <= 0) co_return;
    InFlight guard(buying);
    if (!guard.entered) co_return;
    Proto::CmdBuyBattlePassLevelReqMsg req;
    req.set_level(levels);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdBuyBattlePassLevelRspMsg>(
        CmdCode::BuyBattlePassLevel, req);
    if (result.resultCode == RESULT_OK) PlayLevelUp();
}

void BattlePassLogic::BattlePassGoto(int32_t taskId) {
    const PropBattlePassTask* row = PropBattlePassTask::Get(taskId);
    if (!row) {
        engine::LogWarning("battle pass task {} has no row: no jump", taskId);
        return;
    }
    JumpUILogic::Instance().JumpUI(row->jumpUI, row->jumpParam1, row->jumpParam2, 0);
}

std::string BattlePassLogic::GetBattlePassString(int32_t taskId) const {
    const PropBattlePassTask* row = PropBattlePassTask::Get(taskId);
    if (!row) return {};
    return TaskLogic::Instance().GetCondString(row->condDesc, row->cond, row->value, row->paramList, {});
}

}  // namespace game
