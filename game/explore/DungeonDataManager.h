#pragma once
// The client's copy of the player's dungeon record: one entry per stage the server has a
// record of, and the entries made today into each dungeon kind. Filled by command 1700 at the
// join and at every server day change, dropped at logout. Only the server decides the counts;
// the client adds one for a won battle (AddCount) until the next load replaces them.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"

namespace game {

struct DungeonStage {
    int32_t dungeonStageId = 0;
    // Star conditions met so far, in condition order.
    std::vector<bool> conditions;
    bool passed = false;

    int32_t StarCount() const;
    // A won battle: every condition true before or in `turnConditions` is true after, and the
    // record ends with (at least) three entries whatever the server sent.
    void MergeWonConditions(const std::vector<bool>& turnConditions);
};

class DungeonDataManager : public BaseDataManager<DungeonDataManager>, public IDayChangeHandler {
public:
    // Command 1700 without a body: result 0 replaces both maps (a later entry of an id
    // replaces an earlier one); any other result keeps them and fails.
    engine::Task<bool> LoadData() override;
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnDungeonCountChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();

    int32_t GetCount(int32_t dungeonId) const;
    void AddCount(int32_t dungeonId);
    const DungeonStage* GetStage(int32_t dungeonStageId) const;
    // The record of a won stage, made on first win (passed, three unmet conditions).
    DungeonStage& RecordWonStage(int32_t dungeonStageId);

    const std::map<int32_t, DungeonStage>& Stages() const { return stages; }

private:
    std::map<int32_t, DungeonStage> stages;
    std::map<int32_t, int32_t> dungeonCount;
    // Moves on at every logout, so a reply that arrives after it is not stored.
    uint64_t generation = 0;
};

}  // namespace game
