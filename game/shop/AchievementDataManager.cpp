/*
 * Holds the achievement counters and claimed task levels, and derives from them which levels can
 * be claimed. A load fills both maps and a logout empties them; in between, pushes change single
 * entries. The list rows and the badge use the same test, which joins a task's next level row with
 * the counter its config row points to, so they agree on what is claimable.
 */
#include "game/shop/AchievementDataManager.h"

#include "engine/core/Log.h"
#include "game/config/PropAchievementTask.h"
#include "game/config/PropAchievementTaskLevel.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"

namespace game {

void AchievementTask::Load(const Proto::AchievementTaskData& data) {
    taskId = data.taskid();
    level = data.level();
}

engine::Task<bool> AchievementDataManager::LoadData() {
    // Remembered before the await: ClearData raises `generation`, so a reply that arrives after a
    // logout no longer matches and can't fill the next account's data.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadAchievementDataRspMsg>(
        CmdCode::LoadAchievementData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("achievements arrived after logout: dropped");
        co_return false;
    }
    // A successful reply without a body counts as empty data: both maps are then held but empty,
    // which differs from not loaded.
    const auto& data = result.data ? *result.data : Proto::CmdLoadAchievementDataRspMsg::default_instance();
    std::map<int32_t, int64_t> values;
    for (const auto& v : data.values()) values[v.type()] = v.value();
    std::map<int32_t, AchievementTask> tasks;
    // The index operator creates the entry that Load fills; if an id is repeated, the last one
    // wins.
    for (const auto& t : data.tasks()) tasks[t.taskid()].Load(t);
    achievementData = std::move(values);
    achievementTasks = std::move(tasks);
    co_return true;
}

void AchievementDataManager::ClearData() {
    ++generation;
    achievementData.reset();
    achievementTasks.reset();
}

int64_t AchievementDataManager::GetAchievementValue(int32_t type) const {
    if (!achievementData) return 0;
    auto it = achievementData->find(type);
    return it == achievementData->end() ? 0 : it->second;
}

void AchievementDataManager::UpdateAchieventValue(int32_t type, int64_t value) {
    if (achievementData) (*achievementData)[type] = value;
}

bool AchievementDataManager::UpdateAchieventTask(
    const google::protobuf::RepeatedPtrField<Proto::AchievementTaskData>& tasks) {
    if (!achievementTasks) return false;
    for (const auto& t : tasks) {
        auto it = achievementTasks->find(t.taskid());
        if (it == achievementTasks->end()) {
            // Not added, because entries come only from a load; the other tasks of the push are
            // still applied.
            engine::LogWarning("push 1502: achievement task {} is not held, skipped", t.taskid());
            continue;
        }
        it->second.Load(t);
    }
    // True even when every id was skipped, so the change event fires then as well.
    return true;
}

bool AchievementDataManager::IsNextLevelReached(const AchievementTask& task) const {
    // Keeps level + 1 from overflowing, since the level comes from the server.
    if (task.level >= INT32_MAX) return false;
    const PropAchievementTaskLevel* next = PropAchievementTaskLevel::Get(task.taskId, task.level + 1);
    const PropAchievementTask* row = PropAchievementTask::Get(task.taskId);
    // With 2 levels claimed, row 3 is looked up; if its value is 10, a counter of 10 is enough. At
    // the last level there is no next row, so the answer is false.
    return next && row && GetAchievementValue(row->recordId) >= next->value;
}

// A task at level 2 with table rows 1 to 3 gives claimed rows 1 and 2 and an open row 3; at level
// 3 it gives three claimed rows and no open one.
std::vector<AchievementTaskItem> AchievementDataManager::BuildTaskItems() const {
    std::vector<AchievementTaskItem> items;
    if (!achievementTasks) return items;
    for (const auto& [id, task] : *achievementTasks) {
        // Claimed rows only for levels the table has: a pushed level is not a count to trust.
        for (int32_t level = 1; level <= task.level && PropAchievementTaskLevel::Get(id, level); ++level)
            items.push_back({id, level, true, false});
        if (task.level < INT32_MAX && PropAchievementTaskLevel::Get(id, task.level + 1))
            items.push_back({id, task.level + 1, false, IsNextLevelReached(task)});
    }
    return items;
}

void AchievementTaskRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    // Both events matter: a claim raises the level and may clear the badge, while a growing
    // counter may light it.
    Subscribe(Events::OnAchievementTaskChanged, [this] { UpdateState(); });
    Subscribe(Events::OnAchievementValueChanged, [this] { UpdateState(); });
}

bool AchievementTaskRedDotNode::IsRedDot() {
    const Player* me = Player::Me();
    if (!me || me->level < MIN_PLAYER_LEVEL) return false;
    const auto& data = AchievementDataManager::Instance();
    const auto* tasks = data.Tasks();
    if (!tasks) return false;
    for (const auto& [id, task] : *tasks)
        if (data.IsNextLevelReached(task)) return true;
    return false;
}

}  // namespace game
