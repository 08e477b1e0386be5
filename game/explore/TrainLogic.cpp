/*
 * Claims the training rewards and answers small questions about lessons and the best combo. Each
 * claim takes its own in-flight flag, waits for the server, and on success changes
 * TrainDataManager before firing its event, so listeners that read the data see the new state. A
 * failed reply changes nothing.
 */
#include "game/explore/TrainLogic.h"

#include "game/explore/ExploreAchievementPort.h"

#include "CmdTrain.pb.h"
#include "game/config/PropFormLesson.h"
#include "game/core/Events.h"
#include "game/explore/RequestGuard.h"
#include "game/explore/TrainDataManager.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

engine::Task<void> TrainLogic::ReceiveComboReward(int32_t combo) {
    // The guard lives in the coroutine's frame, so the flag stays set across the wait and is
    // cleared on each way out, which allows a retry after a failure.
    RequestGuard guard(comboInFlight);
    if (!guard.acquired) co_return;
    Proto::CmdReceiveComboRewardReqMsg req;
    req.set_combo(combo);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReceiveComboRewardRspMsg>(
        CmdCode::ReceiveComboReward, req);
    if (result.resultCode != RESULT_OK) co_return;
    TrainDataManager::Instance().UpdateComboRewardReceived(combo);
    Events::OnComboChallengeChanged.Fire();
}

engine::Task<void> TrainLogic::ReceiveDailyCombatRankReward() {
    RequestGuard guard(rankRewardInFlight);
    if (!guard.acquired) co_return;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReceiveDailyCombatRankRewardRspMsg>(
        CmdCode::ReceiveDailyCombatRankReward);
    if (result.resultCode != RESULT_OK) co_return;
    TrainDataManager::Instance().hasCombatRankReward = false;
    Events::OnDailyCombatRankRewardChanged.Fire();
}

// With lesson 4 current, a table ending at 3 gives false and one that holds 4 gives true. An empty
// table gives false.
bool TrainLogic::HasFormLesson() const {
    const int32_t current = TrainDataManager::Instance().FormLessonId();
    for (const auto& [id, row] : PropFormLesson::GetData())
        if (id >= current) return true;
    return false;
}

void TrainLogic::TakeMaxCombo() { maxCombo = ExploreAchievementPort::Get().AchievementValue(MAX_COMBO_ACHIEVEMENT); }

}  // namespace game
