// The battle pass. The season the state names runs (seasons do not end in the sandbox). Its
// tasks count what other features report (Turn::Count) up to their targets; the daily tasks
// start over each game day and the weekly ones each Monday, and a game day's first request
// counts as that day's login. A claimed task gives its pass experience, which raises the level
// by the reward table's requirements up to the season's top level; a reward claim takes every
// reached level's free reward and, once the pass is bought, its paid rewards. Levels are
// bought at 150 coin each. Every change is pushed (3201) with the season's tasks.

#include <algorithm>

#include "CmdBattlePass.pb.h"
#include "game/config/ConstBattlePass.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstError.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/SandboxTime.h"
#include "tools/localserver/rules/ShopRules.h"

namespace localserver {

namespace {

namespace CmdCode = game::CmdCode;
using game::ConstBattlePass;
using game::ConstTaskCond;

using Pass = Proto::CmdLoadBattlePassDataRspMsg;

Pass& PassState(SandboxState& state) { return state.Get<Pass>(); }

const TableRow* LevelRow(const SandboxTables& tables, int32_t season, int32_t level) {
    return tables["PropBattlePassReward"].Find2(season, "level", level);
}

// The season, refused when none runs.
Pass& Running(Turn& turn) {
    RefreshBattlePass(turn);
    Pass& pass = PassState(turn.state);
    if (pass.battlepassid() == 0) Refuse(game::ConstError::ERROR_BATTLE_PASS_NOT_OPEN, "no season runs");
    return pass;
}

bool Reached(const TableRow& row, const Proto::BattlePassTaskData& task) {
    return task.state() != ConstBattlePass::TASK_STATE_COMPLETE && task.value() >= row.Long("value");
}

// Adds pass experience, levelling up by the reward table; at the top level no more is kept.
bool AddPassExp(Turn& turn, Pass& pass, int64_t exp) {
    bool levelUp = false;
    int64_t held = pass.exp() + exp;
    while (const TableRow* next = LevelRow(turn.tables, pass.battlepassid(), pass.level() + 1)) {
        const int64_t need = next->Long("exp");
        if (held < need) break;
        held -= need;
        pass.set_level(pass.level() + 1);
        levelUp = true;
    }
    if (!LevelRow(turn.tables, pass.battlepassid(), pass.level() + 1)) held = 0;
    pass.set_exp(static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX)));
    return levelUp;
}

// Claims a reached task: its pass experience. True when the level rose.
bool Claim(Turn& turn, Pass& pass, Proto::BattlePassTaskData& task, const TableRow& row) {
    task.set_state(ConstBattlePass::TASK_STATE_COMPLETE);
    return AddPassExp(turn, pass, row.Int("rewardBPExp"));
}

// Whether `progress` counts for the task row: its condition, and its first parameter when the
// row names one (a combo of at least that many for the combo tasks, that one else).
bool Counts(const TableRow& row, const Progress& progress) {
    if (row.Int("cond") != progress.cond) return false;
    const int32_t param = row.Int("paramList_0");
    if (param <= 0) return true;
    return progress.cond == ConstTaskCond::TASK_COND_N_COMBO_TIMES ? progress.param >= param : progress.param == param;
}

// The conditions whose progress is the highest value reached, not a sum.
bool IsHighest(int32_t cond) {
    return cond == ConstTaskCond::TASK_COND_MAX_COMBO || cond == ConstTaskCond::TASK_COND_PLAYER_LEVEL;
}

// Adds progress to the season's open tasks that count it, up to their targets; true when a
// task changed.
bool Advance(Turn& turn, const Progress& progress) {
    Pass& pass = PassState(turn.state);
    bool changed = false;
    for (auto& task : *pass.mutable_tasks()) {
        const TableRow* row = turn.tables["PropBattlePassTask"].Find(task.taskid());
        if (!row || task.state() == ConstBattlePass::TASK_STATE_COMPLETE || !Counts(*row, progress)) continue;
        const int64_t target = row->Long("value");
        const int64_t value =
            std::min(target, IsHighest(progress.cond) ? std::max(task.value(), progress.amount) : task.value() + progress.amount);
        if (value == task.value()) continue;
        task.set_value(value);
        changed = true;
    }
    return changed;
}

void Reset(Pass& pass, const SandboxTables& tables, int32_t cycle) {
    for (auto& task : *pass.mutable_tasks()) {
        const TableRow* row = tables["PropBattlePassTask"].Find(task.taskid());
        if (!row || row->Int("cycle") != cycle) continue;
        task.set_value(0);
        task.set_state(ConstBattlePass::TASK_STATE_NEW);
    }
}

}  // namespace

void RefreshBattlePass(Turn& turn) {
    Pass& pass = PassState(turn.state);
    if (pass.battlepassid() == 0) return;
    for (const TableRow* row : turn.tables["PropBattlePassTask"].AllBy("battlePassId", pass.battlepassid())) {
        const bool held = std::any_of(pass.tasks().begin(), pass.tasks().end(),
                                      [row](const auto& task) { return task.taskid() == row->Id(); });
        if (!held) pass.add_tasks()->set_taskid(row->Id());
    }
    if (GameTime::Renews(GameTime::kWeekly, turn.now, pass.lastweekupdatetime())) {
        Reset(pass, turn.tables, ConstBattlePass::CYCLE_WEEKLY);
        pass.set_lastweekupdatetime(GameTime::WeekStart(turn.now));
    }
    if (GameTime::Renews(GameTime::kDaily, turn.now, pass.lastdayupdatetime())) {
        Reset(pass, turn.tables, ConstBattlePass::CYCLE_DAILY);
        pass.set_lastdayupdatetime(GameTime::DayStart(turn.now));
        Advance(turn, Progress{ConstTaskCond::TASK_COND_LOGIN_GAME, 0, 1});
    }
}

void PushBattlePass(Turn& turn) {
    const Pass& pass = PassState(turn.state);
    Proto::CmdPushUpdateBattlePassDataRspMsg push;
    push.set_battlepassid(pass.battlepassid());
    *push.mutable_tasks() = pass.tasks();
    push.set_level(pass.level());
    push.set_exp(pass.exp());
    push.set_receivelevel(pass.receivelevel());
    push.set_receivelevelpay(pass.receivelevelpay());
    push.set_paystate(pass.paystate());
    push.set_lastdayupdatetime(pass.lastdayupdatetime());
    push.set_lastweekupdatetime(pass.lastweekupdatetime());
    turn.Push(CmdCode::PushUpdateBattlePassData, push);
}

bool RaiseBattlePassLevel(Turn& turn, int32_t levels) {
    Pass& pass = PassState(turn.state);
    const int32_t from = pass.level();
    for (int32_t i = 0; i < levels && LevelRow(turn.tables, pass.battlepassid(), pass.level() + 1); ++i)
        pass.set_level(pass.level() + 1);
    if (!LevelRow(turn.tables, pass.battlepassid(), pass.level() + 1)) pass.set_exp(0);
    return pass.level() != from;
}

void AddBattlePassRules(RuleBook& book) {
    book.On<Proto::CmdLoadBattlePassDataReqMsg, Pass>(CmdCode::LoadBattlePassData, [](Turn& turn, const auto&, Pass& reply) {
        RefreshBattlePass(turn);
        reply = PassState(turn.state);
        turn.note = "the battle pass of today";
    });

    book.OnProgress([](Turn& turn, const Progress& progress) {
        if (PassState(turn.state).battlepassid() == 0) return;
        RefreshBattlePass(turn);
        if (Advance(turn, progress)) PushBattlePass(turn);
    });

    book.On<Proto::CmdReceiveBattlePassRewardReqMsg, Proto::CmdReceiveBattlePassRewardRspMsg>(
        CmdCode::ReceiveBattlePassReward, [](Turn& turn, const auto&, auto&) {
            Pass& pass = Running(turn);
            const bool paid = pass.paystate() != ConstBattlePass::PAY_STATE_NORMAL;
            std::vector<Proto::RewardData> rewards;
            for (int32_t level = pass.receivelevel() + 1; level <= pass.level(); ++level)
                if (const TableRow* row = LevelRow(turn.tables, pass.battlepassid(), level))
                    rewards.push_back(
                        Reward(row->Int("freeRewardType"), row->Int("freeRewardParam"), row->Int("freeRewardNum")));
            for (int32_t level = pass.receivelevelpay() + 1; paid && level <= pass.level(); ++level)
                if (const TableRow* row = LevelRow(turn.tables, pass.battlepassid(), level))
                    for (const char* i : {"_0", "_1"})
                        if (const int32_t type = row->Int(std::string("payRewardType") + i); type != 0)
                            rewards.push_back(Reward(type, row->Int(std::string("payRewardParam") + i),
                                                     row->Int(std::string("payRewardNum") + i)));
            if (rewards.empty())
                Refuse(pass.level() > 0 ? SandboxError::kAlreadyTaken : SandboxError::kNotReached, "nothing to take");
            pass.set_receivelevel(pass.level());
            if (paid) pass.set_receivelevelpay(pass.level());
            turn.ShowRewards(GrantAll(turn, rewards));
            PushBattlePass(turn);
            turn.note = "the pass's rewards up to level " + std::to_string(pass.level());
        });

    book.On<Proto::CmdCompleteBattlePassTaskReqMsg, Proto::CmdCompleteBattlePassTaskRspMsg>(
        CmdCode::CompleteBattlePassTask,
        [](Turn& turn, const Proto::CmdCompleteBattlePassTaskReqMsg& req, Proto::CmdCompleteBattlePassTaskRspMsg& reply) {
            Pass& pass = Running(turn);
            Proto::BattlePassTaskData* task = nullptr;
            for (auto& held : *pass.mutable_tasks())
                if (held.taskid() == req.taskid()) task = &held;
            const TableRow* row = turn.tables["PropBattlePassTask"].Find(req.taskid());
            if (!task || !row) Refuse(SandboxError::kWrongParam, "no task " + std::to_string(req.taskid()) + " this season");
            if (task->state() == ConstBattlePass::TASK_STATE_COMPLETE) Refuse(SandboxError::kAlreadyTaken, "claimed");
            if (!Reached(*row, *task)) Refuse(SandboxError::kNotReached, "below its target");
            reply.set_levelup(Claim(turn, pass, *task, *row));
            PushBattlePass(turn);
            turn.note = "pass task " + std::to_string(req.taskid()) + " claimed";
        });

    book.On<Proto::CmdCompleteAllBattlePassTaskReqMsg, Proto::CmdCompleteAllBattlePassTaskRspMsg>(
        CmdCode::CompleteAllBattlePassTask, [](Turn& turn, const auto&, Proto::CmdCompleteAllBattlePassTaskRspMsg& reply) {
            Pass& pass = Running(turn);
            int claimed = 0;
            for (auto& task : *pass.mutable_tasks()) {
                const TableRow* row = turn.tables["PropBattlePassTask"].Find(task.taskid());
                if (!row || !Reached(*row, task)) continue;
                if (Claim(turn, pass, task, *row)) reply.set_levelup(true);
                ++claimed;
            }
            if (claimed == 0) Refuse(SandboxError::kNotReached, "no task reached");
            PushBattlePass(turn);
            turn.note = std::to_string(claimed) + " pass tasks claimed";
        });

    book.On<Proto::CmdBuyBattlePassLevelReqMsg, Proto::CmdBuyBattlePassLevelRspMsg>(
        CmdCode::BuyBattlePassLevel, [](Turn& turn, const Proto::CmdBuyBattlePassLevelReqMsg& req, auto&) {
            Pass& pass = Running(turn);
            const int32_t levels = req.level();
            int32_t top = pass.level();
            while (LevelRow(turn.tables, pass.battlepassid(), top + 1)) ++top;
            if (levels < 1 || levels > top - pass.level()) Refuse(SandboxError::kWrongParam, "past the season's top level");
            PayCurrency(turn, game::ConstCurrency::CURRENCY_COIN, int64_t{ConstBattlePass::LEVEL_PRICE} * levels);
            RaiseBattlePassLevel(turn, levels);
            PushBattlePass(turn);
            turn.note = "bought " + std::to_string(levels) + " pass levels";
        });
}

}  // namespace localserver
