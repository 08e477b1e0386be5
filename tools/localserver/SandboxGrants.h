#pragma once
// What every feature's rules grant and take: rewards of the seven reward kinds, costs in
// currency or items, the player's experience, new heroes and new pieces of equipment. They
// change the state only; the sandbox pushes the changes after the rule (SandboxRules.h).

#include <cstdint>
#include <string_view>
#include <string>
#include <vector>

#include "CmdEquip.pb.h"
#include "CmdHero.pb.h"
#include "CmdReward.pb.h"
#include "tools/localserver/SandboxRules.h"

namespace localserver {

// Reward kinds of the reward records and tables.
namespace RewardKind {
inline constexpr int32_t kPlayerExp = 1;
inline constexpr int32_t kHeroExp = 2;
inline constexpr int32_t kCurrency = 3;
inline constexpr int32_t kItem = 4;
inline constexpr int32_t kEquip = 5;     // a piece drawn from an equipment pool (param: the pool)
inline constexpr int32_t kEquipId = 6;   // a piece of one equipment id
inline constexpr int32_t kHero = 7;
}  // namespace RewardKind

// Cost kinds of the tables' costType columns.
namespace CostKind {
inline constexpr int32_t kCurrency = 1;
inline constexpr int32_t kItem = 2;
}  // namespace CostKind

Proto::RewardData Reward(int32_t type, int32_t param, int32_t num, int64_t extra = 0);

// Currencies by id (1 coin ... 7 paid coin); 0 for another id.
int64_t CurrencyOf(SandboxState& state, int32_t currency);
// Sets a currency, clamped to 0 and to its table's maximum.
void SetCurrency(Turn& turn, int32_t currency, int64_t value);
int64_t ItemCount(SandboxState& state, int32_t itemId);
// Adds `delta` (may be negative) to the stack of `itemId`, making or removing the stack.
void AddItem(Turn& turn, int32_t itemId, int64_t delta);

Proto::HeroData* FindHero(SandboxState& state, int64_t heroUid);
Proto::HeroData* FindHeroById(SandboxState& state, int32_t heroId);
Proto::EquipData* FindEquip(SandboxState& state, int64_t equipUid);
// How many of a hero the player holds, as the stores count it to sell a hero out: its tokens,
// and the hero with its constellation when owned.
int64_t HeroHeldCount(SandboxState& state, int32_t heroId);
// A new piece of `equipId` at level 1 with the stars of its quality (its first star-up row
// starts there) and no sub-stats yet, held by nobody.
Proto::EquipData& NewEquip(Turn& turn, int32_t equipId);
// A new hero of `heroId` at level 1.
Proto::HeroData& NewHero(Turn& turn, int32_t heroId);

// The player's experience, levelling up by the player level table; a level reached counts
// (TASK_COND_PLAYER_LEVEL).
void AddPlayerExp(Turn& turn, int64_t exp);

// Energy as the client counts it: the stored energy gains one point per recovery interval up
// to the maximum (the month card's interval and maximum while the card runs); a surplus above
// the maximum is kept until spent and recovers nothing. The stage record holds the energy
// and, in energyDifTime, the time since the moment from which the next interval runs; that
// moment itself is kept in the free-form state ("energyAt", UTC ms).
struct EnergyNow {
    int32_t energy = 0;
    int64_t since = 0;  // UTC ms from which the next recovery interval runs
};
int32_t MaxEnergy(SandboxState& state, const SandboxTables& tables, int64_t nowMs);
// The energy at `nowMs`, without changing the state.
EnergyNow EnergyAt(SandboxState& state, const SandboxTables& tables, int64_t nowMs);
// The stage record's energy and energyDifTime brought to the turn's moment.
void SettleEnergy(Turn& turn);
// Adds energy (above the maximum too: purchases and items may); takes it, refusing with
// 701 when the player holds too little.
void AddEnergy(Turn& turn, int64_t delta);
void PayEnergy(Turn& turn, int64_t num);

// The game day of a moment (UTC ms) as the client counts it: local days starting at 04:00.
int64_t GameDay(int64_t ms);
// True when the turn's game day is a later one than the last seen for `what` (its daily
// counts start again); the first look only notes the day, keeping what the account holds.
bool IsNewDay(Turn& turn, const std::string& what);

// Grants one reward and answers what the player was given (equipment by id with its new
// piece's uid in extraData, a pool's piece as the piece drawn, a hero already held as its
// token item, the item of the hero's id). An amount below 1 grants nothing.
std::vector<Proto::RewardData> Grant(Turn& turn, const Proto::RewardData& reward);
std::vector<Proto::RewardData> GrantAll(Turn& turn, const std::vector<Proto::RewardData>& rewards);
// The rows of a reward group of the reward table, each amount drawn between its least and
// most; empty for a group the table lacks.
std::vector<Proto::RewardData> RollRewards(Turn& turn, int32_t rewardId);
// RollRewards then GrantAll.
std::vector<Proto::RewardData> GrantGroup(Turn& turn, int32_t rewardId);

// What the player holds of a cost, and takes it, refusing with the shortage's error (a
// currency's own, 601 for items) when the player holds too little. Gold spent counts for the
// tasks that count it.
int64_t Held(SandboxState& state, int32_t costType, int32_t costParam);
void Pay(Turn& turn, int32_t costType, int32_t costParam, int64_t num);
void PayCurrency(Turn& turn, int32_t currency, int64_t num);
void PayItem(Turn& turn, int32_t itemId, int64_t num);

// One cost of a table row.
struct Cost {
    int32_t type = 0;
    int32_t param = 0;
    int64_t num = 0;
};
// The costs of a row's numbered column groups (costType_0, costParam_0, costNum_0, ...), in
// order, skipping the groups left "null" as the client's reader does.
std::vector<Cost> CostsOf(const TableRow& row, std::string_view typeColumn = "costType",
                          std::string_view paramColumn = "costParam", std::string_view numColumn = "costNum");
// Pays every cost in order; the first the player cannot pay refuses the request.
void PayAll(Turn& turn, const std::vector<Cost>& costs);
// The error of too little of a currency.
int16_t ShortageOf(int32_t currency);

}  // namespace localserver
