/*
 * Keeps two maps, stage records and entry counts, that a load replaces together and a logout
 * empties together. The generation counter ties a load to the session it began in. Between loads
 * the client changes the maps itself: RecordWonStage finds or makes a record, MergeWonConditions
 * on that record adds the stars of a battle, and AddCount raises a count and tells listeners.
 */
#include "game/explore/DungeonDataManager.h"

#include <algorithm>

#include "CmdDungeon.pb.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

namespace {
constexpr size_t kStarConditions = 3;
}

int32_t DungeonStage::StarCount() const {
    return static_cast<int32_t>(std::count(conditions.begin(), conditions.end(), true));
}

void DungeonStage::MergeWonConditions(const std::vector<bool>& turnConditions) {
    // Only grows the list, so longer server data keeps its extra entries. Missing turn entries
    // count as unmet: {false, true, false} merged with {true} gives {true, true, false}, two
    // stars.
    if (conditions.size() < kStarConditions) conditions.resize(kStarConditions, false);
    for (size_t i = 0; i < kStarConditions; ++i)
        conditions[i] = conditions[i] || (i < turnConditions.size() && turnConditions[i]);
    passed = true;
}

engine::Task<bool> DungeonDataManager::LoadData() {
    // Taken before the wait: a logout during the request raises the counter, and the comparison
    // below then drops the reply instead of filling the cleared maps with the old session's data.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadDungeonDataRspMsg>(
        CmdCode::LoadDungeonData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("dungeon record arrived after logout: dropped");
        co_return false;
    }
    // Both maps are built aside and swapped in at the end, with no wait between, so other code
    // doesn't see a half-filled record. A successful reply without data empties both.
    std::map<int32_t, DungeonStage> newStages;
    std::map<int32_t, int32_t> newCounts;
    if (result.data) {
        for (const auto& data : result.data->stages()) {
            DungeonStage stage;
            stage.dungeonStageId = data.dungeonstageid();
            stage.conditions.assign(data.condition().begin(), data.condition().end());
            stage.passed = data.passed();
            newStages.insert_or_assign(stage.dungeonStageId, std::move(stage));
        }
        for (const auto& data : result.data->counts()) newCounts.insert_or_assign(data.dungeonid(), data.count());
    }
    stages = std::move(newStages);
    dungeonCount = std::move(newCounts);
    co_return true;
}

void DungeonDataManager::ClearData() {
    ++generation;
    stages.clear();
    dungeonCount.clear();
}

engine::Task<bool> DungeonDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnDungeonCountChanged); }

int32_t DungeonDataManager::GetCount(int32_t dungeonId) const {
    auto it = dungeonCount.find(dungeonId);
    return it == dungeonCount.end() ? 0 : it->second;
}

void DungeonDataManager::AddCount(int32_t dungeonId) {
    dungeonCount[dungeonId] = GetCount(dungeonId) + 1;
    Events::OnDungeonCountChanged.Fire();
}

const DungeonStage* DungeonDataManager::GetStage(int32_t dungeonStageId) const {
    auto it = stages.find(dungeonStageId);
    return it == stages.end() ? nullptr : &it->second;
}

DungeonStage& DungeonDataManager::RecordWonStage(int32_t dungeonStageId) {
    // An existing record comes back unchanged, even one not yet passed; MergeWonConditions is what
    // marks it. The reference stays valid while other stages are added, but a reload or logout
    // destroys the record, so don't hold it across a wait.
    auto [it, made] = stages.try_emplace(dungeonStageId);
    if (made) {
        it->second.dungeonStageId = dungeonStageId;
        it->second.conditions.assign(kStarConditions, false);
        it->second.passed = true;
    }
    return it->second;
}

}  // namespace game
