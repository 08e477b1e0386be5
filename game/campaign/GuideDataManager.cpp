/*
 * Keeps the set of completed guides in step with the server; a load replaces it, a push adds to it
 * and logout empties it.
 */
#include "game/campaign/GuideDataManager.h"

#include "engine/core/Log.h"
#include "game/campaign/GuideLogic.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

engine::Task<bool> GuideDataManager::LoadData() {
    // Remembered before the wait: ClearData bumps the number, so a reply that outlives its session
    // is recognised and cannot fill the next account's set.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadGuideDataRspMsg>(CmdCode::LoadGuideData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("guide data arrived after logout: dropped");
        co_return false;
    }
    completeGuides.clear();
    // A successful reply without data leaves the set empty.
    if (result.data) completeGuides.insert(result.data->completedguides().begin(), result.data->completedguides().end());
    co_return true;
}

void GuideDataManager::ClearData() {
    ++generation;
    completeGuides.clear();
    // A guide of this account must not run on into the next one.
    GuideLogic::Instance().Reset();
}

void GuideDataManager::UpdateGuide(const Proto::CmdPushUpdateGuideRspMsg& msg) {
    completeGuides.insert(msg.completedguides().begin(), msg.completedguides().end());
}

}  // namespace game
