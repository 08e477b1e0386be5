#pragma once
// The rules of the campaign, the explore modes and the task book, one file per feature, and
// what those files share: the quests a cleared stage opens, the leaderboards with the
// player's own row, the day's counts.

#include <algorithm>
#include <cstdint>
#include <string>

#include <google/protobuf/repeated_ptr_field.h>

#include "CmdPlayer.pb.h"
#include "tools/localserver/SandboxRules.h"

namespace localserver {

void AddStageRules(RuleBook& book);       // 700-707: stages, story rewards, challenge rewards, energy
void AddGuideRules(RuleBook& book);       // 1602
void AddQuestRules(RuleBook& book);       // 1002 and the quests' progress
void AddAchievementRules(RuleBook& book); // 1503, 1504 and the achievement counters
void AddTrainRules(RuleBook& book);       // 1200-1203: combo and combat rewards, combat ranking
void AddTrialRules(RuleBook& book);       // 2001-2003 and the quick pass 215
void AddDungeonRules(RuleBook& book);     // 1700 and the quick pass 212
void AddMissionRules(RuleBook& book);     // 2100-2106
void AddCommissionRules(RuleBook& book);  // 3100-3104 and the commissions' progress

// Opens the quests a cleared campaign stage opens: the account's "stageQuests" names, per
// stage id, the first quests of the quest lines that stage starts.
void OpenQuestsOfStage(Turn& turn, int32_t stageId);

// The training record's daily counts start again on a new game day: the trial's quick passes
// used and bought, and the daily training-combat place (yesterday's place on the combat
// leaderboard, with its reward waiting).
void StartTrainDay(Turn& turn);

// Whether a progress counts for a task (an achievement record, a commission) of condition
// `cond` whose parameter is `param`: 0 takes every progress of the condition, the ..._HERO
// kinds take that hero's, the others at least that much (the combo count of
// TASK_COND_N_COMBO_TIMES).
bool TaskCounts(int32_t cond, int32_t param, const Progress& progress);
// A task's value after a progress it counts: the higher for a reached kind, else the sum.
int64_t TaskValue(int64_t value, const Progress& progress);

// A load that answers the kept record once `startDay` has brought its daily counts to the
// turn's game day.
template <class Req, class Data>
void OnLoadOfTheDay(RuleBook& book, int32_t cmd, void (*startDay)(Turn&)) {
    book.On<Req, Data>(cmd, [startDay](Turn& turn, const Req&, Data& rsp) {
        startDay(turn);
        rsp = turn.state.Get<Data>();
        turn.note = "the account's state";
    });
}

// Takes the next progress reward of a ladder (a table of running ids with the `needStage`
// that earns each and its `reward` group) after `last`, once `reached` is at its stage; the
// id taken. Refuses a reward not reached, and a ladder whose rewards are all taken.
int32_t TakeProgressReward(Turn& turn, const char* table, int32_t last, int32_t reached);

// The player's own row of a leaderboard (name, avatar, level from the player record).
template <class Row>
void FillOwnRow(Turn& turn, Row& row) {
    const auto& player = turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player();
    row.set_playerid(player.id());
    row.set_name(player.name());
    row.set_avatar(player.avatar());
    if constexpr (requires { row.set_level(0); }) row.set_level(player.level());
}

// A leaderboard as the stored rows of the other players with the player's own row among them
// where `ahead` (a before b) places it, every place numbered from 1. A player with nothing to
// rank (`ranked` false) is not on the board and their own row has rank 0.
template <class Row, class Ahead>
void PlaceOwnRow(Turn& turn, google::protobuf::RepeatedPtrField<Row>& ranking, Row& self, bool ranked, Ahead ahead) {
    FillOwnRow(turn, self);
    for (int i = 0; i < ranking.size(); ++i)
        if (ranking[i].playerid() == self.playerid()) ranking.DeleteSubrange(i--, 1);
    if (ranked) *ranking.Add() = self;
    std::stable_sort(ranking.begin(), ranking.end(), ahead);
    self.set_rank(0);
    for (int i = 0; i < ranking.size(); ++i) {
        ranking[i].set_rank(i + 1);
        if (ranked && ranking[i].playerid() == self.playerid()) self.set_rank(i + 1);
    }
}

// A ladder's leaderboard (the challenge stages, the trial tower): the highest stage reached
// first, of two at the same stage the one who got there earlier; the player's row takes the
// stage reached, and the moment of reaching it when it has changed.
template <class Board>
void PlaceByStageReached(Turn& turn, Board& board, int32_t reached) {
    auto& self = *board.mutable_selfrank();
    if (self.stageid() != reached) {
        self.set_stageid(reached);
        self.set_passtime(turn.now);
    }
    PlaceOwnRow(turn, *board.mutable_ranking(), self, reached > 0, [](const auto& a, const auto& b) {
        return a.stageid() != b.stageid() ? a.stageid() > b.stageid() : a.passtime() < b.passtime();
    });
}

}  // namespace localserver
