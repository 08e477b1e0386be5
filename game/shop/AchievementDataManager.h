#pragma once
// Achievement counters kept by the server (the best combo and other running totals) and the
// claimed level of every achievement task. Loaded at the join (1500); afterwards changed only
// by pushes 1501 (a counter) and 1502 (task levels). Also the achievement badge and the rows
// of the achievement list.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "CmdAchievement.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/protocol/Proto.h"
#include "game/ui/RedDotNode.h"

namespace game {

struct AchievementTask {
    int32_t taskId = 0;
    int32_t level = 0;  // levels whose rewards were claimed

    void Load(const Proto::AchievementTaskData& data);
};

// One row of the achievement list.
struct AchievementTaskItem {
    int32_t taskId = 0;
    int32_t level = 0;
    bool complete = false;      // that level's reward was claimed
    bool condComplete = false;  // open row: the counter reaches the level's target
};

class AchievementDataManager : public BaseDataManager<AchievementDataManager> {
public:
    engine::Task<bool> LoadData() override;
    void ClearData() override;

    // 0 for a type the server never sent.
    int64_t GetAchievementValue(int32_t type) const;
    // While the counters are held: sets (or adds) the type.
    void UpdateAchieventValue(int32_t type, int64_t value);
    // While the tasks are held: each known task takes its pushed level; an unknown task is
    // skipped. False when no tasks are held (the push is then ignored whole).
    bool UpdateAchieventTask(const google::protobuf::RepeatedPtrField<Proto::AchievementTaskData>& tasks);

    // Null before the first load and after logout.
    const std::map<int32_t, AchievementTask>* Tasks() const { return achievementTasks ? &*achievementTasks : nullptr; }
    // The task's next level can be claimed: its row exists and the counter reaches its target.
    bool IsNextLevelReached(const AchievementTask& task) const;
    // Claimed rows 1 … level of every task, then its open row for level + 1 when that exists.
    std::vector<AchievementTaskItem> BuildTaskItems() const;

private:
    std::optional<std::map<int32_t, int64_t>> achievementData;
    std::optional<std::map<int32_t, AchievementTask>> achievementTasks;
    uint64_t generation = 0;
};

// "Home/QuestList/AchievementTask": from player level 5 on, some task level can be claimed.
class AchievementTaskRedDotNode : public RedDotLeafNode {
public:
    static constexpr int32_t MIN_PLAYER_LEVEL = 5;

    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
