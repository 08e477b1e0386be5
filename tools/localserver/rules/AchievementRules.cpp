// Achievements: the counters (one per achievement record) raised by what the player does, and
// the task levels claimed one at a time or all at once.

#include <vector>

#include "CmdAchievement.pb.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

using AchievementData = Proto::CmdLoadAchievementDataRspMsg;
using T = game::ConstTaskCond;

// Conditions whose counter keeps the highest amount reported instead of adding reports up: a
// player level of 12 reported over a counter of 10 gives 12, not 22. A condition left out of this
// list is summed by TaskValue.
bool IsReachedKind(int32_t cond) {
    return cond == T::TASK_COND_MAX_COMBO || cond == T::TASK_COND_PLAYER_LEVEL || cond == T::TASK_COND_PLOT_STAGE ||
           cond == SandboxCond::kChallengeStage || cond == SandboxCond::kHeroLevel ||
           cond == SandboxCond::kBuildingLevel;
}

// A record without an entry reads as 0, and reading it adds none.
int64_t CounterOf(AchievementData& data, int32_t record) {
    for (const auto& value : data.values())
        if (value.type() == record) return value.value();
    return 0;
}

// Overwrites the record's entry, or appends one when it has none, so writing through here keeps
// one entry per record.
void SetCounter(AchievementData& data, int32_t record, int64_t to) {
    for (auto& value : *data.mutable_values())
        if (value.type() == record) return value.set_value(to);
    auto& value = *data.add_values();
    value.set_type(record);
    value.set_value(to);
}

// The player's record of a task of the table, held from level 0 when the account lacks it.
Proto::AchievementTaskData& TaskOf(AchievementData& data, int32_t taskId) {
    for (auto& task : *data.mutable_tasks())
        if (task.taskid() == taskId) return task;
    auto& task = *data.add_tasks();
    task.set_taskid(taskId);
    return task;
}

// Null once the held level is the table's last. That ends the loop of ClaimLevels and tells a
// finished task from one whose counter is still short.
const TableRow* NextLevel(Turn& turn, const Proto::AchievementTaskData& task) {
    return turn.tables["PropAchievementTaskLevel"].Find2(task.taskid(), "level", task.level() + 1);
}

// Claims the task's next level if its counter reaches it (every reached level with `all`),
// adding their rewards to `given`; the levels claimed.
int32_t ClaimLevels(Turn& turn, Proto::AchievementTaskData& task, bool all, std::vector<Proto::RewardData>& given) {
    const TableRow* row = turn.tables["PropAchievementTask"].Find(task.taskid());
    if (!row) return 0;
    // The counter is a running total that claiming does not spend. With a counter of 30 and levels
    // at 10, 20 and 50, `all` claims two levels here, and the third waits for 50.
    const int64_t counter = CounterOf(turn.state.Get<AchievementData>(), row->Int("recordId"));
    int32_t claimed = 0;
    for (const TableRow* next = NextLevel(turn, task); next && counter >= next->Long("value"); next = NextLevel(turn, task)) {
        const auto part = GrantGroup(turn, next->Int("reward"));
        given.insert(given.end(), part.begin(), part.end());
        // NextLevel looks up the row after the task's level, so this step moves the loop on;
        // without it the same level would be granted again and again.
        task.set_level(task.level() + 1);
        ++claimed;
        if (!all) break;
    }
    return claimed;
}

}  // namespace

// A row's parameter of 0 accepts any report of its condition. Otherwise the parameter is a floor,
// so a row asking for 5 counts a report of 7, except for the skill conditions below, where it must
// match exactly.
bool TaskCounts(int32_t cond, int32_t param, const Progress& progress) {
    if (progress.cond != cond) return false;
    if (param == 0) return true;
    switch (cond) {
        case T::TASK_COND_LOONG_SKILL_HERO:
        case T::TASK_COND_PHOENIX_SKILL_HERO:
        case T::TASK_COND_LOONG_PHOENIX_SKILL_HERO:
        case T::TASK_COND_ORLISK_SKILL_HERO: return progress.param == param;
        default: return progress.param >= param;
    }
}

// The new counter value after a report. It equals the old one when a highest-value condition
// reports nothing higher, and callers can use that to skip the change.
int64_t TaskValue(int64_t value, const Progress& progress) {
    return IsReachedKind(progress.cond) ? std::max(value, progress.amount) : value + progress.amount;
}

void AddAchievementRules(RuleBook& book) {
    // One report can raise several records, since each row is tested on its own, and each raised
    // record sends its own push.
    book.OnProgress([](Turn& turn, const Progress& progress) {
        auto& data = turn.state.Get<AchievementData>();
        for (const TableRow& record : turn.tables["PropAchievementRecord"].Rows()) {
            if (!TaskCounts(record.Int("cond"), record.Int("paramList_0"), progress)) continue;
            const int64_t was = CounterOf(data, record.Id());
            const int64_t now = TaskValue(was, progress);
            // A best of 8 followed by a report of 5 stays 8: nothing is stored or pushed.
            if (now == was) continue;
            SetCounter(data, record.Id(), now);
            Proto::CmdPushAchievementValueRspMsg push;
            push.set_type(record.Id());
            push.set_value(now);
            turn.Push(CmdCode::PushAchievementValue, push);
        }
    });

    book.On<Proto::CmdCompleteAchievementTaskReqMsg, Proto::CmdCompleteAchievementTaskRspMsg>(
        CmdCode::CompleteAchievementTask, [](Turn& turn, const Proto::CmdCompleteAchievementTaskReqMsg& req, auto&) {
            const int32_t id = req.taskid();
            // Checked before TaskOf, which would add an entry to the account for whatever id it is
            // given.
            if (!turn.tables["PropAchievementTask"].Find(id)) Refuse(SandboxError::kWrongParam, "no task " + std::to_string(id));
            auto& task = TaskOf(turn.state.Get<AchievementData>(), id);
            std::vector<Proto::RewardData> given;
            // No level claimed has two causes, told apart by whether a next level exists: if it
            // does, the counter is short of it; if not, the last level is already held.
            if (ClaimLevels(turn, task, false, given) == 0)
                Refuse(NextLevel(turn, task) ? SandboxError::kNotReached : SandboxError::kAlreadyTaken);
            // Filled after the claim, so the copied task carries its raised level.
            Proto::CmdPushAchievementTaskUpdateRspMsg push;
            *push.add_tasks() = task;
            turn.Push(CmdCode::PushAchievementTaskUpdate, push);
            turn.ShowRewards(given);
            turn.note = "task " + std::to_string(id) + " level " + std::to_string(task.level());
        });

    book.On<Proto::CmdCompleteAllAchievementTaskReqMsg, Proto::CmdCompleteAllAchievementTaskRspMsg>(
        CmdCode::CompleteAllAchievementTask, [](Turn& turn, const auto&, auto&) {
            auto& data = turn.state.Get<AchievementData>();
            std::vector<Proto::RewardData> given;
            Proto::CmdPushAchievementTaskUpdateRspMsg push;
            // Walks the tasks the account already holds. Rewards of all of them gather in `given`
            // and are shown once, and a task enters the push only if it gained a level.
            for (auto& task : *data.mutable_tasks())
                if (ClaimLevels(turn, task, true, given) > 0) *push.add_tasks() = task;
            if (push.tasks().empty()) Refuse(SandboxError::kNotReached, "no level is reached");
            turn.Push(CmdCode::PushAchievementTaskUpdate, push);
            turn.ShowRewards(given);
            turn.note = std::to_string(push.tasks_size()) + " tasks claimed";
        });
}

}  // namespace localserver
