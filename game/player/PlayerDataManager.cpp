#include "game/player/PlayerDataManager.h"

#include "engine/core/Log.h"
#include "game/net/NetManager.h"
#include "game/player/RewardLogic.h"
#include "game/protocol/CmdCode.h"

namespace game {

engine::Task<bool> PlayerDataManager::LoadData() {
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadPlayerDataRspMsg>(
        CmdCode::LoadPlayerData, Proto::CmdLoadPlayerDataReqMsg());
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("player record arrived after logout: dropped");
        co_return false;
    }
    // The record is the account's identity: a success without it is no join.
    if (!result.data || !result.data->has_player()) {
        engine::LogError("load of the player record succeeded without a record");
        co_return false;
    }
    auto loaded = std::make_unique<game::Player>();
    loaded->Load(result.data->player());
    player = std::move(loaded);
    co_return true;
}

void PlayerDataManager::ClearData() {
    ++generation;
    player.reset();
    // The popups of this account go with its record: the next login starts with none.
    RewardLogic::Instance().ResetPopups();
}

}  // namespace game
