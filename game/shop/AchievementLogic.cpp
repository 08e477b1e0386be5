/*
 * Sends the two claim requests under one shared flag: while either waits for its reply, a further
 * call of either returns at once and sends nothing. The reply's result is discarded.
 */
#include "game/shop/AchievementLogic.h"

#include "CmdAchievement.pb.h"
#include "engine/core/ScopeExit.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

engine::Task<void> AchievementLogic::CompleteAchievementTask(int32_t taskId) {
    if (claiming) co_return;
    claiming = true;
    // Clears the flag however the coroutine ends, also by an exception; otherwise no later claim
    // would be sent.
    engine::ScopeExit done{[this] { claiming = false; }};
    Proto::CmdCompleteAchievementTaskReqMsg req;
    req.set_taskid(taskId);
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdCompleteAchievementTaskRspMsg>(
        CmdCode::CompleteAchievementTask, req);
}

engine::Task<void> AchievementLogic::CompleteAllAchievementTask() {
    if (claiming) co_return;
    claiming = true;
    engine::ScopeExit done{[this] { claiming = false; }};
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdCompleteAllAchievementTaskRspMsg>(
        CmdCode::CompleteAllAchievementTask);
}

}  // namespace game
