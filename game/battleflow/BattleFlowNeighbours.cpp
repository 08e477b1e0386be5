#include "game/battleflow/BattleFlowNeighbours.h"

#include <algorithm>

#include "engine/core/Tasks.h"

namespace game {

BattleFlowNeighbours& BattleFlowNeighbours::Get() {
    if (!Instance()) Register(std::make_shared<DefaultBattleFlowNeighbours>());
    return *Instance();
}

bool DefaultBattleFlowNeighbours::IsUnlockWithMessage(int32_t funcId, int32_t speed) {
    if (!unlocked) calls.push_back("Locked " + std::to_string(funcId) + " " + std::to_string(speed));
    return unlocked;
}

void DefaultBattleFlowNeighbours::SetGuideFallBeads(const Proto::CmdStartGameplayGuideRspMsg& reply) {
    guideFallBeads.clear();
    for (const auto& fall : reply.fallbeads()) guideFallBeads.push_back(fall.x());
}

engine::Task<void> DefaultBattleFlowNeighbours::PlayModeUnlock(int32_t battleType) {
    calls.push_back("ModeUnlock " + std::to_string(battleType));
    co_return;
}

bool DefaultBattleFlowNeighbours::IsFriend(int64_t playerId) {
    return std::find(friends.begin(), friends.end(), playerId) != friends.end();
}

std::vector<std::pair<int32_t, int32_t>> DefaultBattleFlowNeighbours::DungeonConditions(int32_t dungeonStageId) {
    auto it = dungeonConditions.find(dungeonStageId);
    return it == dungeonConditions.end() ? std::vector<std::pair<int32_t, int32_t>>{} : it->second;
}

}  // namespace game
