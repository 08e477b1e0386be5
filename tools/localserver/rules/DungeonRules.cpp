// Dungeons: the day's entry counts and the quick pass of a mastered stage.

#include "CmdDungeon.pb.h"
#include "CmdGameplay.pb.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

using DungeonData = Proto::CmdLoadDungeonDataRspMsg;

void StartDungeonDay(Turn& turn) {
    if (!IsNewDay(turn, "dungeon")) return;
    for (auto& count : *turn.state.Get<DungeonData>().mutable_counts()) count.set_count(0);
}

// The dungeon a stage belongs to: its type, or for an element stone's stage the stone's dungeon.
int32_t DungeonOf(Turn& turn, const TableRow& stage) {
    const int32_t type = stage.Int("type");
    if (turn.tables["PropDungeon"].Find(type)) return type;
    const TableRow* stone = turn.tables["PropDungeonStone"].Find(type);
    return stone ? stone->Int("type") : type;
}

void CountEntry(DungeonData& data, int32_t dungeonId) {
    for (auto& count : *data.mutable_counts())
        if (count.dungeonid() == dungeonId) return count.set_count(count.count() + 1);
    auto& count = *data.add_counts();
    count.set_dungeonid(dungeonId);
    count.set_count(1);
}

}  // namespace

void AddDungeonRules(RuleBook& book) {
    OnLoadOfTheDay<Proto::CmdLoadDungeonDataReqMsg, DungeonData>(book, CmdCode::LoadDungeonData, &StartDungeonDay);

    // A stage won with all its three conditions is passed again without a battle: its energy,
    // its rewards as the stage row lists them.
    book.On<Proto::CmdQuickPassDungeonReqMsg, Proto::CmdQuickPassDungeonRspMsg>(
        CmdCode::QuickPassDungeon, [](Turn& turn, const Proto::CmdQuickPassDungeonReqMsg& req, auto&) {
            StartDungeonDay(turn);
            const int32_t id = req.dungeonstageid();
            const TableRow* stage = turn.tables["PropDungeonStage"].Find(id);
            if (!stage) Refuse(SandboxError::kWrongParam, "no dungeon stage " + std::to_string(id));
            auto& data = turn.state.Get<DungeonData>();
            bool mastered = false;
            for (const auto& record : data.stages())
                if (record.dungeonstageid() == id)
                    mastered = record.passed() && record.condition_size() == 3 &&
                               std::all_of(record.condition().begin(), record.condition().end(), [](bool met) { return met; });
            if (!mastered) Refuse(SandboxError::kNotReached, "dungeon stage " + std::to_string(id) + " is not won with every condition");
            PayEnergy(turn, stage->Int("cost"));
            CountEntry(data, DungeonOf(turn, *stage));
            turn.ShowRewards(GrantGroup(turn, stage->Int("reward")));
            turn.Count(game::ConstTaskCond::TASK_COND_PASS_DUNGEON, id);
            turn.Count(game::ConstTaskCond::TASK_COND_COST_ENERGY, 0, stage->Int("cost"));
            turn.note = "quick pass of dungeon stage " + std::to_string(id);
        });
}

}  // namespace localserver
