/*
 * Keeps the client's stage progress and energy in step with the server. LoadData replaces the
 * whole copy, UpdateEnergy only the energy pair, and ClearData empties everything and resets
 * StageLogic. Energy is stored as a value with the time it belongs to, and the present amount is
 * worked out on each read.
 */
#include "game/campaign/StageDataManager.h"

#include "engine/core/Log.h"
#include "game/campaign/CampaignShopPort.h"
#include "game/campaign/StageLogic.h"
#include "game/config/ConfigCommon.h"
#include "game/core/Events.h"
#include "game/core/TimeUtils.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/EnergyRecovery.h"

namespace game {

engine::Task<bool> StageDataManager::LoadData() {
    // Taken before the await: if a load starts at generation 4 and ClearData makes it 5 meanwhile,
    // the late answer no longer matches and is dropped.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadStageDataRspMsg>(CmdCode::LoadStageData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("stage data arrived after logout: dropped");
        co_return false;
    }
    // A successful answer without a payload reads as the default message, which means zero
    // progress and empty sets.
    const Proto::CmdLoadStageDataRspMsg& data =
        result.data ? *result.data : Proto::CmdLoadStageDataRspMsg::default_instance();
    StageId = data.stageid();
    ChallengeStageId = data.challengestageid();
    challengeProgressLastReward = data.challengeprogresslastreward();
    energy = data.energy();
    energyBuyTimes = data.energybuytimes();
    unlockedStages = std::set<int32_t>(data.unlockedstages().begin(), data.unlockedstages().end());
    receivedPlotRewards = std::set<int32_t>(data.receivedplotrewards().begin(), data.receivedplotrewards().end());
    energyUpdateTime = EnergyRecovery::UpdateTime(TimeUtils::GetTimeStamp(), data.energydiftime());
    co_return true;
}

engine::Task<bool> StageDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnEnergyChanged); }

void StageDataManager::ClearData() {
    ++generation;
    StageId = 0;
    ChallengeStageId = 0;
    unlockedStages.clear();
    receivedPlotRewards.clear();
    challengeProgressLastReward = 0;
    energy = 0;
    energyUpdateTime = 0;
    energyBuyTimes = 0;
    StageLogic::Instance().Reset();
}

void StageDataManager::UpdateEnergy(const Proto::CmdPushEnergyUpdateRspMsg& msg) {
    energy = msg.energy();
    energyUpdateTime = EnergyRecovery::UpdateTime(TimeUtils::GetTimeStamp(), msg.energydiftime());
    // Fired after both fields are written, so a listener that calls Energy() gets a value and time
    // that belong together.
    Events::OnEnergyChanged.Fire();
}

int32_t StageDataManager::GetPlotState(int32_t stageId) const {
    // Passed is tested first because a passed stage may also be in unlockedStages. With StageId 7,
    // stage 7 gives 2, stage 8 gives 1 if paid and 0 if not, and an unpaid stage 9 gives -1.
    if (stageId <= StageId) return 2;
    if (IsStageUnlocked(stageId)) return 1;
    // Widened to 64 bits so that adding 1 to the largest id cannot overflow.
    if (int64_t{stageId} == int64_t{StageId} + 1) return 0;
    return -1;
}

void StageDataManager::UnlockStage(int32_t stageId) {
    // The insert comes before the event so that listeners already find the price paid.
    unlockedStages.insert(stageId);
    Events::OnStageChanged.Fire();
}

bool StageDataManager::MonthCard() const {
    return CampaignShopPort::Get().IsMonthCardOpen();
}

int32_t StageDataManager::MaxEnergy() const { return ConfigCommon::MaxEnergy(MonthCard()); }

int32_t StageDataManager::EnergyUpdateInterval() const { return ConfigCommon::EnergyRecoverInterval(MonthCard()); }

int32_t StageDataManager::Energy() const {
    return ConfigCommon::CurrentEnergy(energy, energyUpdateTime, TimeUtils::GetTimeStamp(), MonthCard());
}

}  // namespace game
