#pragma once
// How the sandbox's stand-in rules are written. A rule answers one command: it reads the
// request, changes the account's state, fills the reply and queues the pushes that a server
// sends after it. A rule that cannot grant what was asked throws a Refusal (Refuse(code)):
// the state is put back as it was before the request, nothing is pushed, and the client gets
// the result code, whose text it shows from its error table.
//
// The pushes of the common stores need no code in a rule: after a rule succeeds, the sandbox
// compares the state with the state before the request and pushes what changed of the player
// record (301, 302), the currencies (801), the items (601), the heroes added (402), the hero
// experience (405), the equipment (2201) and the energy (706), in that order, then the rule's
// own pushes in the order it queued them, then the reward push (1100) when the rule showed
// rewards.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>

#include "CmdReward.pb.h"
#include "game/protocol/Proto.h"
#include "tools/localserver/SandboxState.h"
#include "tools/localserver/SandboxTables.h"

namespace localserver {

namespace Proto = game::Proto;

// The result codes the sandbox answers with beside the client's own (rows of the error table).
namespace SandboxError {
inline constexpr int16_t kWrongParam = 1;      // "参数错误"
inline constexpr int16_t kNotSupported = 11;   // "本地服暂不支持此操作"
inline constexpr int16_t kAlreadyTaken = 12;   // "奖励已领取"
inline constexpr int16_t kNotReached = 13;     // "条件未达成"

// A refusal of the request itself (malformed, or a command no rule answers): the answer to no
// request a client makes in its ordinary course.
inline bool RefusesTheRequest(int16_t code) { return code == kWrongParam || code == kNotSupported; }
}  // namespace SandboxError

struct Refusal {
    int16_t code;
    std::string why;  // for the server's log line
};
[[noreturn]] inline void Refuse(int16_t code, std::string why = {}) { throw Refusal{code, std::move(why)}; }

// Hooks by which one feature's rules hear of progress made by another's (a stage cleared
// advances the quests, the achievements and the battle pass that count it).
//
// A progress is (cond, param, amount). `cond` is a task condition of the tables
// (game/config/ConstTaskCond.h) or one of SandboxCond below, for what the quest table counts
// and no task condition names. Two kinds:
// - reached: `amount` is the value now reached and the highest is kept: TASK_COND_MAX_COMBO
//   (1, param 0, the best combo of a battle), TASK_COND_PLAYER_LEVEL (28, param 0, the level;
//   counted by AddPlayerExp), TASK_COND_PLOT_STAGE (29, param and amount the campaign stage
//   cleared; counted by CompleteStage), SandboxCond::kChallengeStage, kHeroLevel and
//   kBuildingLevel;
// - counted: `amount` is added: every other task condition (param what it is about: the hero
//   of the ..._HERO kinds, the combo count of TASK_COND_N_COMBO_TIMES, the dungeon stage of
//   TASK_COND_PASS_DUNGEON, the pool of TASK_COND_DRAW_TIMES, 0 where nothing), and
//   SandboxCond::kHeroLevelUp, kHeroRankUp, kDrawTen and kGuideBattle.
// Count once the state holds the change: the quests read a reached value back from the state
// (the hero's level, the building's, the stage record), the others from the amount.
// The quests (rules/QuestRules.cpp) read kChallengeStage, kHeroLevel, kHeroLevelUp,
// kHeroRankUp, TASK_COND_DRAW_TIMES, kDrawTen, TASK_COND_PLAYER_LEVEL, kGuideBattle,
// TASK_COND_PLOT_STAGE and kBuildingLevel; the achievements (rules/AchievementRules.cpp) and
// the commissions (rules/CommissionRules.cpp) read every task condition their tables name.
namespace SandboxCond {
inline constexpr int32_t kChallengeStage = 1001;  // param and amount: the challenge stage passed
inline constexpr int32_t kHeroLevel = 1002;       // param: the hero id; amount: its new level
inline constexpr int32_t kHeroLevelUp = 1003;     // param: the hero id; amount: levels gained
inline constexpr int32_t kHeroRankUp = 1004;      // param: the hero id; amount: ranks gained
inline constexpr int32_t kDrawTen = 1005;         // param: the pool; amount: ten-draws made
inline constexpr int32_t kGuideBattle = 1006;     // param: the guide battle won; amount 1
inline constexpr int32_t kBuildingLevel = 1007;   // param: the building id; amount: its new level
}  // namespace SandboxCond

struct Progress {
    int32_t cond = 0;   // a task condition kind of the tables (ConstTaskCond)
    int32_t param = 0;  // what it counts (a stage id, a hero id, ...), 0 for none
    int64_t amount = 1;
};

// Conditions counted, by the rules that count them:
// - TASK_COND_DRAW_TIMES: a draw, param the draw type, amount its cards (rules/DrawRules.cpp).
// - TASK_COND_WONDERLAND_SHOP_TIMES: a home-base shop purchase, amount the offers bought
//   (rules/HomeBaseRules.cpp).
// The battle pass counts a game day's login for its login tasks (TASK_COND_LOGIN_GAME) at its
// own day refresh, and the seven-day track its login days at its load; a task's progress never
// passes its target, so a login counted again elsewhere changes nothing there.

class Turn;
using ProgressListener = std::function<void(Turn& turn, const Progress& progress)>;

// The request being answered, with everything a rule may use.
class Turn {
public:
    Turn(SandboxState& state, const SandboxTables& tables, std::mt19937_64& random, int64_t nowMs,
         const std::vector<ProgressListener>& listeners)
        : state(state), tables(tables), random(random), now(nowMs), listeners(listeners) {}

    SandboxState& state;
    const SandboxTables& tables;
    std::mt19937_64& random;
    const int64_t now;  // UTC milliseconds

    // A push sent after the reply, in the order queued.
    void Push(int32_t cmd, const google::protobuf::Message& message) {
        pushes.emplace_back(cmd, message.SerializeAsString());
    }
    // The rewards shown to the player in the reward window (push 1100, sent last).
    void ShowRewards(const std::vector<Proto::RewardData>& rewards) {
        shown.insert(shown.end(), rewards.begin(), rewards.end());
        showRewards = true;
    }
    // Tells every feature of progress made (the conditions above Progress).
    void Count(int32_t cond, int32_t param = 0, int64_t amount = 1) {
        for (const auto& listener : listeners) listener(*this, Progress{cond, param, amount});
    }
    // A random integer in [lo, hi] (hi < lo gives lo).
    int64_t Range(int64_t lo, int64_t hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int64_t>(lo, hi)(random);
    }
    // What the log line adds after the command (what the rule did, briefly).
    std::string note;
    // The pushes go out before the reply: for a reply whose caller reads, as soon as it has
    // it, what the pushes change (the energy bought).
    bool pushesBeforeReply = false;

    std::vector<std::pair<int32_t, std::string>> pushes;
    std::vector<Proto::RewardData> shown;
    bool showRewards = false;

private:
    const std::vector<ProgressListener>& listeners;
};

class RuleBook {
public:
    // A rule over the serialised request; it writes the serialised reply.
    using Rule = std::function<void(Turn& turn, const std::string& request, std::string& reply)>;

    // A rule of `cmd` with typed request and reply: fn(Turn&, const Req&, Rsp&). A request body
    // that does not parse is refused as a wrong parameter.
    template <class Req, class Rsp, class F>
    void On(int32_t cmd, F fn) {
        Set(cmd, [fn](Turn& turn, const std::string& body, std::string& out) {
            Req request;
            if (!request.ParseFromString(body)) Refuse(SandboxError::kWrongParam, "the request does not parse");
            request.DiscardUnknownFields();
            Rsp reply;
            fn(turn, request, reply);
            out = reply.SerializeAsString();
        });
    }
    // An untyped rule. A command has one rule: a second one is a fault of the book (two
    // features answering one command, the later silently winning), except over a fallback.
    void Set(int32_t cmd, Rule rule) {
        if (rules.count(cmd) && !fallbacks.count(cmd))
            throw std::logic_error("two rules for command " + std::to_string(cmd));
        fallbacks.erase(cmd);
        readOnly.erase(cmd);
        rules[cmd] = std::move(rule);
    }
    // The rule of `cmd` in place of the one it has (a test's own rule).
    template <class Req, class Rsp, class F>
    void Replace(int32_t cmd, F fn) {
        rules.erase(cmd);
        readOnly.erase(cmd);
        On<Req, Rsp>(cmd, fn);
    }
    // A rule that a feature's own rule of the command replaces (the plain answer of a load).
    void SetFallback(int32_t cmd, Rule rule) {
        Set(cmd, std::move(rule));
        fallbacks.insert(cmd);
    }
    // A fallback that reads the state and changes none of it (a load's plain answer): it is run
    // without the copy of the state a refusal would restore and without the look for changes
    // to push, which cost a pass over every list the account holds (thousands of pieces in a
    // long-played account). A feature's own rule in its place runs as any other.
    void SetReadingFallback(int32_t cmd, Rule rule) {
        SetFallback(cmd, std::move(rule));
        readOnly.insert(cmd);
    }
    bool ReadsOnly(int32_t cmd) const { return readOnly.count(cmd) != 0; }
    // Hears of progress in any request.
    void OnProgress(ProgressListener listener) { listeners.push_back(std::move(listener)); }

    const Rule* Find(int32_t cmd) const {
        auto it = rules.find(cmd);
        return it == rules.end() ? nullptr : &it->second;
    }
    const std::vector<ProgressListener>& Listeners() const { return listeners; }
    std::vector<int32_t> Commands() const {
        std::vector<int32_t> out;
        for (const auto& [cmd, rule] : rules) out.push_back(cmd);
        return out;
    }

private:
    std::map<int32_t, Rule> rules;
    std::set<int32_t> fallbacks;
    std::set<int32_t> readOnly;
    std::vector<ProgressListener> listeners;
};

// Every rule of the sandbox, added at its start: one function per file of rules, each file
// the rules of one feature (rules/*.cpp).
void AddSandboxRules(RuleBook& book);

// The loads and queries: each answers the state it keeps.
void AddLoadRules(RuleBook& book);
void AddFriendRules(RuleBook& book);
void AddMailRules(RuleBook& book);
void AddChatRules(RuleBook& book);
void AddRankingRules(RuleBook& book);
void AddPlayerRules(RuleBook& book);  // the own record, its settings, the cards of others, redeem codes
void AddHeroRules(RuleBook& book);    // heroes, teams, support heroes, skills
void AddEquipRules(RuleBook& book);   // equipment
void AddItemRules(RuleBook& book);    // using items, the home base's craft

// The campaign, the explore modes and the task book: stages, energy, story rewards, guides,
// quests, achievements, training rewards, the trial tower, dungeon quick passes, missions and
// commissions, with the progress listeners of quests, achievements and commissions.
void AddCampaignRules(RuleBook& book);
// The draws, the stores and packs, paid goods with the console's payment line, the battle
// pass, the seven-day and first-pay rewards, the home base.
void AddDrawRules(RuleBook& book);
void AddStoreRules(RuleBook& book);
void AddPayRules(RuleBook& book);
void AddBattlePassRules(RuleBook& book);
void AddActivityRules(RuleBook& book);
void AddHomeBaseRules(RuleBook& book);
// The battles of every mode, their aim and front skill.
void AddBattleRules(RuleBook& book);

}  // namespace localserver
