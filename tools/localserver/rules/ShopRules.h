#pragma once
// What the shop's rule files share: the store packs that a payment also sells, and the battle
// pass that a payment also opens. Each refresh renews what the game's calendar renews since
// the state last saw it (tools/localserver/SandboxTime.h); the rules of a feature run it before
// they read the feature's state, so a request made after 04:00 finds the new day's counts.

#include <cstdint>
#include <vector>

#include "CmdBattlePass.pb.h"
#include "CmdReward.pb.h"
#include "CmdStore.pb.h"
#include "tools/localserver/SandboxRules.h"

namespace localserver {

// The stores and packs: every row of the store and pack tables has its entry, and each
// store's and pack's count is renewed when its period has passed.
void RefreshStores(Turn& turn);
Proto::StorePackData* FindPack(SandboxState& state, int32_t packId);
// One purchase of a pack within its limit (2401 once it is sold out): its reward group
// granted, its count raised. The price is the caller's. The rewards given.
std::vector<Proto::RewardData> SellPack(Turn& turn, const TableRow& row, Proto::StorePackData& pack);

// The battle pass: the season's tasks held, the daily and weekly tasks renewed, a new game
// day counted for the login tasks.
void RefreshBattlePass(Turn& turn);
// Push 3201: the pass as the state holds it, every task of the season with it.
void PushBattlePass(Turn& turn);
// Raises the pass by `levels` levels at most, up to the season's top level; true when it rose.
bool RaiseBattlePassLevel(Turn& turn, int32_t levels);

}  // namespace localserver
