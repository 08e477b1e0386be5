/*
 * Fills the training and trial counters from one server reply and empties them at logout. A load
 * remembers the generation it started in, and ClearData raises it, so a reply that crosses a
 * logout cannot write into the next account's data. DayRefresh runs the same load and then
 * announces the trial change.
 */
#include "game/explore/TrainDataManager.h"

#include "CmdTrain.pb.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

engine::Task<bool> TrainDataManager::LoadData() {
    // Must be read before the wait; read afterwards it would always equal the current value.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadTrainDataRspMsg>(CmdCode::LoadTrainData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("training data arrived after logout: dropped");
        co_return false;
    }
    // A successful reply without a body is read as the default message, which sets the fields to
    // their defaults instead of keeping old values.
    const auto& data = result.data ? *result.data : Proto::CmdLoadTrainDataRspMsg::default_instance();
    formLessonId = data.formlessonid();
    receivedComboReward = std::set<int32_t>(data.receivedcomboreward().begin(), data.receivedcomboreward().end());
    dailyCombatRank = data.dailycombatrank();
    hasCombatRankReward = data.hascombatrankreward();
    trialStageId = data.trialstageid();
    trialQuickPassCount = data.trialquickpasscount();
    trialQuickPassBuyCount = data.trialquickpassbuycount();
    trialQuickPassLastReward = data.trialquickpasslastreward();
    co_return true;
}

engine::Task<bool> TrainDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnTrialChanged); }

void TrainDataManager::ClearData() {
    // Loads still waiting now fail their generation check.
    ++generation;
    receivedComboReward.clear();
    formLessonId = 0;
    dailyCombatRank = 0;
    hasCombatRankReward = false;
    trialStageId = 0;
    trialQuickPassCount = 0;
    trialQuickPassBuyCount = 0;
    trialQuickPassLastReward = 0;
}

}  // namespace game
