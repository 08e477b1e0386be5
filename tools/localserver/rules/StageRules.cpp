// The campaign's stages: the stage record and its energy, a story stage's price and its
// clearing, story rewards, the challenge ladder's progress rewards and leaderboard, energy
// purchases.

#include "CmdStage.pb.h"
#include "game/config/ConstError.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

using StageData = Proto::CmdLoadStageDataRspMsg;

constexpr int32_t kCoin = 1;

StageData& Stages(Turn& turn) { return turn.state.Get<StageData>(); }

// The energy purchases are counted per game day.
void StartStageDay(Turn& turn) {
    if (IsNewDay(turn, "stage")) Stages(turn).set_energybuytimes(0);
}

// The stage played next, as the client finds it: the lowest id above the progress whose
// prerequisite is passed; 0 when every stage is passed.
int32_t CurrentStage(Turn& turn) {
    const int32_t passed = Stages(turn).stageid();
    int32_t best = 0;
    for (const TableRow& row : turn.tables["PropStage"].Rows()) {
        const int32_t id = row.Id();
        if (id <= passed || row.Int("needStage") > passed) continue;
        if (best == 0 || id < best) best = id;
    }
    return best;
}

bool PricePaid(const StageData& stage, int32_t stageId) {
    return std::find(stage.unlockedstages().begin(), stage.unlockedstages().end(), stageId) != stage.unlockedstages().end();
}

std::string StageName(int32_t stageId) { return "stage " + std::to_string(stageId); }

}  // namespace

int32_t TakeProgressReward(Turn& turn, const char* table, int32_t last, int32_t reached) {
    const int32_t next = last + 1;
    const TableRow* row = turn.tables[table].Find(next);
    if (!row) Refuse(SandboxError::kAlreadyTaken, "every progress reward is taken");
    if (reached < row->Int("needStage"))
        Refuse(SandboxError::kNotReached, "stage " + std::to_string(row->Int("needStage")) + " not passed");
    turn.ShowRewards(GrantGroup(turn, row->Int("reward")));
    turn.note = std::string(table) + " " + std::to_string(next);
    return next;
}

void AddStageRules(RuleBook& book) {
    // The record as the client reads it: the day's purchases, and the energy recovered until now.
    book.On<Proto::CmdLoadStageDataReqMsg, StageData>(CmdCode::LoadStageData, [](Turn& turn, const auto&, StageData& rsp) {
        StartStageDay(turn);
        StageData& stage = Stages(turn);
        // The written record's recovery runs from its first reading on.
        if (!turn.state.extra.contains("energyAt")) turn.state.extra["energyAt"] = turn.now - stage.energydiftime();
        rsp = stage;
        const EnergyNow energy = EnergyAt(turn.state, turn.tables, turn.now);
        rsp.set_energy(energy.energy);
        rsp.set_energydiftime(turn.now - energy.since);
        turn.note = "the account's state";
    });

    // A story stage's one-time price.
    book.On<Proto::CmdUnlockStageReqMsg, Proto::CmdUnlockStageRspMsg>(
        CmdCode::UnlockStage, [](Turn& turn, const Proto::CmdUnlockStageReqMsg& req, auto&) {
            const int32_t id = req.stageid();
            const TableRow* row = turn.tables["PropStage"].Find(id);
            if (!row) Refuse(SandboxError::kWrongParam, "no " + StageName(id));
            if (row->Int("costType") == 0) Refuse(SandboxError::kWrongParam, StageName(id) + " has no price");
            StageData& stage = Stages(turn);
            if (id <= stage.stageid() || PricePaid(stage, id)) {
                turn.note = StageName(id) + " is paid for already";
                return;
            }
            if (row->Int("needStage") > stage.stageid()) Refuse(SandboxError::kNotReached, StageName(id) + " is not reached");
            Pay(turn, row->Int("costType"), row->Int("costParam"), row->Int("costNum"));
            stage.add_unlockedstages(id);
            turn.note = StageName(id) + " paid for";
        });

    // A story node's reward (the `reward` group of its story table row), once.
    book.On<Proto::CmdReceivePlotRewardReqMsg, Proto::CmdReceivePlotRewardRspMsg>(
        CmdCode::ReceivePlotReward, [](Turn& turn, const Proto::CmdReceivePlotRewardReqMsg& req, auto&) {
            const int32_t id = req.rewardid();
            const TableRow* node = turn.tables["PropPlot"].Find(id);
            const int32_t group = node ? node->Int("reward") : 0;
            if (group == 0) Refuse(SandboxError::kWrongParam, "story node " + std::to_string(id) + " has no reward");
            StageData& stage = Stages(turn);
            const auto& taken = stage.receivedplotrewards();
            if (std::find(taken.begin(), taken.end(), id) != taken.end()) Refuse(SandboxError::kAlreadyTaken);
            stage.add_receivedplotrewards(id);
            turn.ShowRewards(GrantGroup(turn, group));
            turn.note = "story reward " + std::to_string(id);
        });

    // A stage's story ended: its rewards the first time, nothing for a replay.
    book.On<Proto::CmdCompleteStageReqMsg, Proto::CmdCompleteStageRspMsg>(
        CmdCode::CompleteStage, [](Turn& turn, const Proto::CmdCompleteStageReqMsg& req, Proto::CmdCompleteStageRspMsg& rsp) {
            const int32_t id = req.stageid();
            const TableRow* row = turn.tables["PropStage"].Find(id);
            if (!row) Refuse(SandboxError::kWrongParam, "no " + StageName(id));
            StageData& stage = Stages(turn);
            if (id <= stage.stageid()) {
                // The stage table has no replay reward: a stage cleared again changes nothing.
                turn.note = StageName(id) + " cleared again: no reward";
                return;
            }
            if (id != CurrentStage(turn)) Refuse(SandboxError::kNotReached, StageName(id) + " is not the next stage");
            if (row->Int("costType") != 0 && !PricePaid(stage, id))
                Refuse(SandboxError::kNotReached, StageName(id) + " is not paid for");
            stage.set_stageid(id);
            for (const auto& reward : GrantGroup(turn, row->Int("reward"))) *rsp.add_rewards() = reward;
            turn.Count(game::ConstTaskCond::TASK_COND_PLOT_STAGE, id, id);
            OpenQuestsOfStage(turn, id);
            turn.note = StageName(id) + " cleared, " + std::to_string(rsp.rewards_size()) + " rewards";
        });

    // The challenge ladder's next progress reward, once its stage is passed.
    book.On<Proto::CmdReceiveChallengeRewardReqMsg, Proto::CmdReceiveChallengeRewardRspMsg>(
        CmdCode::ReceiveChallengeReward, [](Turn& turn, const auto&, Proto::CmdReceiveChallengeRewardRspMsg& rsp) {
            StageData& stage = Stages(turn);
            const int32_t taken =
                TakeProgressReward(turn, "PropChallengeReward", stage.challengeprogresslastreward(), stage.challengestageid());
            stage.set_challengeprogresslastreward(taken);
            rsp.set_challengereward(taken);
        });

    book.On<Proto::CmdLoadChallengeStageRankingReqMsg, Proto::CmdLoadChallengeStageRankingRspMsg>(
        CmdCode::LoadChallengeStageRanking, [](Turn& turn, const auto&, Proto::CmdLoadChallengeStageRankingRspMsg& rsp) {
            auto& board = turn.state.Get<Proto::CmdLoadChallengeStageRankingRspMsg>();
            PlaceByStageReached(turn, board, Stages(turn).challengestageid());
            rsp = board;
            turn.note = "the challenge leaderboard";
        });

    // Energy for coin: half the maximum, at the day's next price, six times a day.
    book.On<Proto::CmdBuyEnergyReqMsg, Proto::CmdBuyEnergyRspMsg>(CmdCode::BuyEnergy, [](Turn& turn, const auto&, auto&) {
        StartStageDay(turn);
        StageData& stage = Stages(turn);
        const int32_t bought = stage.energybuytimes();
        const TableRow* price = turn.tables["PropEnergyPrice"].Find(bought + 1);
        if (!price)
            Refuse(game::ConstError::ERROR_STAGE_ENERGY_MAX_BUY, std::to_string(bought) + " purchases made today");
        PayCurrency(turn, kCoin, price->Int("price"));
        const int32_t gained = MaxEnergy(turn.state, turn.tables, turn.now) / 2;
        AddEnergy(turn, gained);
        stage.set_energybuytimes(bought + 1);
        // The buyer reads the new energy as soon as the reply is in.
        turn.pushesBeforeReply = true;
        turn.note = std::to_string(gained) + " energy for " + std::to_string(price->Int("price")) + " coin";
    });
}

}  // namespace localserver
