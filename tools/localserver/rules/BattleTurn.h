#pragma once
// A battle as the sandbox plays it, and its turns: the board, the two sides with their hit
// points, the waves still to come and the leader skills, and what one turn does to them. The
// turn is a function of the battle, the player's drag and the generator alone (no tables, no
// clock), so that every reply can be checked, replayed and fuzzed.
//
// The stand-in rules of a turn:
// - the drag and the cascade are the board's (BattleBoard.h);
// - each cleared group powers the standing heroes of its element (a life group every hero's
//   recovery) with the rate, combo rate and leader skills the client shows (AttackValues);
//   a cleared bead of a hero's front-skill element charges that skill by one, up to its
//   trigger count;
// - each hero that shows an attack strikes the aimed enemy, or else the first standing one
//   (the front column before the back one); each that shows a recovery heals the aimed friend
//   when wounded, or else the most wounded one, never above its hit point maximum;
// - a blow deals ceil(attack × 200 / (200 + defence)) and at least 1;
// - a front skill used during the turn acts after its owner's blow (its steps by the skill's
//   front effect: params 1 to 4 are the strikes' rates in 1/10000 of the owner's attack, param
//   5 the number of strikes);
// - each standing enemy strikes a random standing hero when its count runs out (every
//   `every` turns); a training opponent instead strikes every hero each turn for round × 8 %
//   of the hero's hit point maximum;
// - when every enemy of a wave is down the next wave comes in after the turn's actions; the
//   battle is won when the last wave is down and lost when every hero is down, and only then.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "CmdGameplay.pb.h"
#include "tools/localserver/rules/BattleBoard.h"

namespace localserver::battle {

inline constexpr int32_t kGoesOn = -1;
inline constexpr int32_t kWon = 1;
inline constexpr int32_t kLost = 2;

// A front skill's effect, from its skill-level row.
struct FrontEffect {
    int32_t frontEffect = 0;            // SKILL_FRONT_EFFECT_ of ConstSkill
    std::array<int32_t, 5> params{};    // param1 to param5
    int32_t boardEffect = 0;            // SKILL_BOARD_EFFECT_ of ConstSkill
    int32_t boardElement1 = 0;
    int32_t boardElement2 = 0;
    int32_t boardChance = 0;            // in 1/10000
};

struct Fighter {
    Proto::BattleObjData data;
    int32_t hp = 0;
    int32_t usage = 0;      // a hero's role (PropHero.usage), which leader triggers read
    int32_t every = 1;      // an enemy strikes every `every` turns
    int32_t wait = 1;       // ... and next after `wait` more
    bool trainer = false;   // the training opponent
    bool skillUsed = false; // the front skill was used this turn and acts with its reply
    FrontEffect skill;      // when data has a front skill

    bool Alive() const { return hp > 0; }
    int32_t Id() const { return data.id(); }
};

struct LeaderSkill {
    int32_t ownerId = 0;
    int32_t skillId = 0;
    int32_t skillLevel = 0;
    int32_t triggerType = 0;
    int32_t triggerParam = 0;
    int32_t effectType = 0;
    int32_t effectAttr = 0;
    int32_t effectValue = 0;
    int32_t leaderAttack = 0;
    int32_t leaderRecovery = 0;
    std::set<int32_t> triggered;  // the heroes it affects now
};

struct Battle {
    int32_t mode = 0;   // BATTLE_TYPE_ of ConstGameplay; 0 a main stage
    int32_t param = 0;  // the stage, floor, lesson or guide battle
    int32_t round = 1;
    Board board;
    std::vector<Fighter> friends;
    std::vector<Fighter> enemies;
    std::vector<std::vector<Fighter>> waves;  // still to come, the next first
    std::vector<LeaderSkill> leaders;
    int32_t aimEnemy = 0;
    int32_t aimFriend = 0;
    // Sums over the battle.
    int32_t heroesLost = 0;
    int64_t damage = 0;
    int32_t bestCombo = 0;

    Fighter* Find(int32_t id);
};

struct Route {
    Cell start;
    std::vector<Cell> path;
};

struct TurnReply {
    std::vector<Proto::BoardAction> boardActions;
    std::vector<Proto::BattleAction> battleActions;
    std::vector<Proto::BattleObjData> arrivals;  // the next wave, after the actions
    int32_t result = kGoesOn;
    int32_t combo = 0;
    int32_t beads = 0;         // beads cleared
    int32_t dropGroups = 0;    // groups the drops made (after the first step)
    int32_t killed = 0;
    int64_t damage = 0;
};

// The leader skills' sets of affected heroes, as the client makes them (standing leaders only).
void TriggerLeaders(Battle& battle);
// A hero's attack (attr 1) or recovery (attr 5) with the leader skills applied.
int32_t Buffed(const Battle& battle, const Fighter& hero, int32_t attr, int32_t base);
// What a blow of `attack` does to a fighter of `defence`.
int32_t BlowDamage(int64_t attack, int32_t defence);

// One turn of a board battle; none (the battle unchanged) when the route is no drag a player
// can make on the board.
std::optional<TurnReply> PlayTurn(Battle& battle, const Route& route, const Draw& draw);
// One turn of a battle without a board (the trial): every standing hero strikes or heals as if
// one group of three of its element had cleared.
TurnReply PlayAutoTurn(Battle& battle, const Draw& draw);
// A board turn without a battle (the combo challenge, a lesson): the drag and its cascade.
std::optional<Cascade> PlayMove(Board& board, const Route& route, const Draw& draw, bool refill);
// Uses the ready front skill of hero `id`: the board changes by the skill's board effect
// (a bead changes only where it completes no line, so none stands at rest), the charge goes to 0
// and the skill acts with the next turn. False, with nothing changed, when the hero has no
// ready skill.
bool UseFrontSkill(Battle& battle, int32_t id, const Draw& draw);

}  // namespace localserver::battle
