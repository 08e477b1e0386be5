#pragma once
// Who fights a sandbox battle, from the account's state and the tables: the heroes of a saved
// team with the attributes the hero window shows (level, rank, equipment and passive skills),
// the team leader's and the assist's leader skills, the heroes' front skills, and the monsters
// of a formation at their levels; and where the battle in progress is kept between requests
// (the state's free-form part, so that a refused request leaves it as it was and a save keeps
// it).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "CmdHero.pb.h"
#include "tools/localserver/SandboxRules.h"
#include "tools/localserver/rules/BattleTurn.h"

namespace localserver {

// Attribute values by attribute id (ConstAttr, 1 to 9) of an owned hero.
using Attributes = std::array<int32_t, 10>;
Attributes HeroAttributes(Turn& turn, const Proto::HeroData& hero);

// Monsters are numbered from here on, heroes from 1.
inline constexpr int32_t kFirstEnemyId = 101;
// Every hero brings this combo bonus (in 1/10000) beside its skills' and equipment's.
inline constexpr int32_t kBaseComboBonus = 2500;

// The saved team `teamId` as battle friends, ids from 1 in the team's order (the assist last),
// with the leader skills in force. Refuses a team the account lacks or one without a hero
// (error 201); an assist hero is taken when the team's assist stand holds one and
// `assistHeroUid` names one the account was offered.
void AddTeam(Turn& turn, battle::Battle& battle, int32_t teamId, int64_t assistHeroUid);

// The monsters of formation `formation` at their levels plus `levelBonus`, with battle ids from
// `nextId` on (which moves past them). A formation the table lacks gives none.
std::vector<battle::Fighter> Formation(Turn& turn, int32_t formation, int32_t levelBonus, int32_t& nextId);
// One monster of the monster table at `level` on stand `pos`.
std::optional<battle::Fighter> Monster(Turn& turn, int32_t monsterId, int32_t level, int32_t pos, int32_t id);

// The battle in progress, kept in the state; none when no battle is.
std::optional<battle::Battle> LoadBattle(Turn& turn);
void StoreBattle(Turn& turn, const battle::Battle& battle);
void EndBattle(Turn& turn);

// A battle's record in JSON and back (none when it does not read as one).
nlohmann::json BattleJson(const battle::Battle& battle);
std::optional<battle::Battle> BattleFromJson(const nlohmann::json& json);

// The sandbox's generator as the board's.
battle::Draw DrawOf(Turn& turn);

}  // namespace localserver
