// The battles of every mode, played by the board's and the turn's stand-in rules
// (BattleBoard.h, BattleTurn.h): each start lays a board from the generator and the two sides
// from the saved team and the tables, and keeps the battle; each turn plays the drag sent on
// the board last sent; the end grants the mode's rewards and records its progress.
//
// Stand-ins of the starts:
// - challenge stage n fights formation n of the formation table (the last one, 5 levels up per
//   stage beyond it) in waves of at most three monsters in the formation's order, as many waves
//   as the stage's difficulty (at most three), each wave in the front column on rows apart; a guide battle one such wave of formation ((id - 1) mod rows) + 1, a main stage
//   one wave of its chapter's formation;
// - a dungeon stage fights its own formation 5 levels up per difficulty above 1, three of its
//   monsters per difficulty (at most nine) at once on their stands (its turn reply brings no
//   new monsters);
// - a trial floor fights its whole formation at once on the formation's stands;
// - training combat fights one training opponent (the first monster of formation 1 at the
//   team's highest level) with 200 times the team's summed attack in hit points, who strikes
//   every hero each turn; its score is the damage dealt, and it pays gold of half the score and
//   a scroll, whichever side falls;
// - entry costs: a challenge stage its energy, a dungeon stage its cost in energy or one stone
//   ticket; the rewards: the stage's reward group on a win (a trial floor's first-pass group),
//   granted once per win and listed in the turn's reply.

#include <algorithm>
#include <cmath>

#include "CmdAchievement.pb.h"
#include "CmdDungeon.pb.h"
#include "CmdGameplay.pb.h"
#include "CmdHero.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdStage.pb.h"
#include "CmdTrain.pb.h"
#include "CmdTrial.pb.h"
#include "game/config/ConstEquip.h"
#include "game/config/ConstError.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstTaskCond.h"
#include "game/config/ConstTrain.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/CampaignRules.h"
#include "tools/localserver/SandboxRules.h"
#include "tools/localserver/rules/BattleRoster.h"
#include "tools/localserver/rules/BattleTurn.h"

namespace localserver {

namespace {

namespace CmdCode = game::CmdCode;
using battle::Battle;
using battle::Fighter;
using game::ConstGameplay;
using game::ConstTaskCond;

constexpr int32_t kWaveSize = 3;
constexpr int32_t kMaxWaves = 3;
constexpr int32_t kLevelsPerStep = 5;
constexpr int32_t kTrainerHpPerAttack = 200;
constexpr int32_t kMainStage = 0;
constexpr int32_t kTrainerStand = 2;

// ---- starts ---------------------------------------------------------------------------------

// The monsters of a formation in waves of at most `perWave` (three), each in the front column,
// `waves` waves at most.
std::vector<std::vector<Fighter>> Waves(Turn& turn, int32_t formation, int32_t levelBonus, int32_t waves,
                                        int32_t perWave = kWaveSize) {
    int32_t nextId = kFirstEnemyId;
    std::vector<Fighter> all = Formation(turn, formation, levelBonus, nextId);
    std::vector<std::vector<Fighter>> out;
    const auto size = static_cast<size_t>(std::clamp(perWave, 1, kWaveSize));
    for (size_t at = 0; at < all.size() && static_cast<int32_t>(out.size()) < std::max(1, waves); at += size) {
        std::vector<Fighter> wave(all.begin() + static_cast<std::ptrdiff_t>(at),
                                  all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + size)));
        // Rows apart where there is room, so that each figure can be told and tapped: one in the
        // middle, two on rows 1 and 3, three on rows 0, 2 and 4.
        const int32_t n = static_cast<int32_t>(wave.size());
        for (int32_t i = 0; i < n; ++i) wave[static_cast<size_t>(i)].data.set_pos(n == 1   ? 2
                                                                                  : n == 2 ? 1 + 2 * i
                                                                                           : 2 * i);
        out.push_back(std::move(wave));
    }
    return out;
}

Battle NewBattle(Turn& turn, int32_t mode, int32_t param, int32_t teamId, int64_t assistHeroUid) {
    Battle battle;
    battle.mode = mode;
    battle.param = param;
    AddTeam(turn, battle, teamId, assistHeroUid);
    battle.board = battle::RandomBoard(DrawOf(turn));
    return battle;
}

void FillField(const Battle& battle, Proto::BattlefieldData* field) {
    for (const Fighter& f : battle.friends) *field->add_friends() = f.data;
    for (const Fighter& f : battle.enemies) *field->add_enemies() = f.data;
    for (const auto& l : battle.leaders) {
        Proto::LeaderSkillData* data = field->add_leaderskills();
        data->set_ownerid(l.ownerId);
        data->set_skillid(l.skillId);
        data->set_skilllevel(l.skillLevel);
        data->set_leaderattackvalue(l.leaderAttack);
        data->set_leaderrecoveryvalue(l.leaderRecovery);
    }
}

// Keeps the new battle and fills the start reply's roster.
void Begin(Turn& turn, const Battle& battle, Proto::BattlefieldData* field) {
    if (field) FillField(battle, field);
    StoreBattle(turn, battle);
    turn.note = "battle " + std::to_string(battle.param) + ": " + std::to_string(battle.friends.size()) + " heroes against " +
                std::to_string(battle.enemies.size()) + " monsters" +
                (battle.waves.empty() ? std::string() : ", " + std::to_string(battle.waves.size()) + " waves after");
}

void SetWaves(Battle& battle, std::vector<std::vector<Fighter>> waves) {
    if (waves.empty()) Refuse(SandboxError::kWrongParam, "the battle has no monsters");
    battle.enemies = std::move(waves.front());
    waves.erase(waves.begin());
    battle.waves = std::move(waves);
}

// The ladder's n-th formation row and the levels added beyond the table's rows.
std::pair<int32_t, int32_t> LadderFormation(Turn& turn, int32_t n) {
    const auto& rows = turn.tables["PropBattleForm"].Rows();
    if (rows.empty()) Refuse(SandboxError::kWrongParam, "no formations");
    const int32_t count = static_cast<int32_t>(rows.size());
    const int32_t at = std::clamp(n, 1, count);
    return {rows[static_cast<size_t>(at - 1)].Id(), std::max(0, n - count) * kLevelsPerStep};
}

void Trainer(Turn& turn, Battle& battle) {
    int32_t level = 1;
    int64_t attack = 0;
    for (const Fighter& f : battle.friends) {
        level = std::max(level, f.data.level());
        attack += f.data.attack();
    }
    const auto& rows = turn.tables["PropBattleForm"].Rows();
    auto trainer = rows.empty() ? std::nullopt : Monster(turn, rows.front().Int("monster_0"), level, kTrainerStand, kFirstEnemyId);
    if (!trainer) Refuse(SandboxError::kWrongParam, "no training opponent");
    trainer->data.set_maxhp(static_cast<int32_t>(std::clamp<int64_t>(attack * kTrainerHpPerAttack, 1, 2000000000)));
    trainer->hp = trainer->data.maxhp();
    trainer->trainer = true;
    battle.enemies = {std::move(*trainer)};
}

int32_t PlayerLevel(Turn& turn) { return turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player().level(); }

const Proto::DungeonStageData* DungeonRecord(Turn& turn, int32_t stageId) {
    for (const auto& s : turn.state.Get<Proto::CmdLoadDungeonDataRspMsg>().stages())
        if (s.dungeonstageid() == stageId) return &s;
    return nullptr;
}

// As the dungeon screens open a stage: its record, or the player's level with the stage
// before it passed (the first of a ladder on level alone).
bool DungeonStageOpen(Turn& turn, const TableRow& stage) {
    if (DungeonRecord(turn, stage.Id())) return true;
    if (PlayerLevel(turn) < stage.Int("needLevel")) return false;
    const TableRow* before = turn.tables["PropDungeonStage"].Find(stage.Id() - 1);
    if (!before || before->Int("type") != stage.Int("type")) return true;
    const auto* record = DungeonRecord(turn, stage.Id() - 1);
    return record && record->passed();
}

// A battle's energy, recovered up to the turn's moment first, and counted for the tasks.
void PayBattleEnergy(Turn& turn, int32_t energy) {
    if (energy <= 0) return;
    PayEnergy(turn, static_cast<int64_t>(energy));
    turn.Count(ConstTaskCond::TASK_COND_COST_ENERGY, 0, energy);
}

// ---- turns ----------------------------------------------------------------------------------

Battle Current(Turn& turn, int32_t mode) {
    auto battle = LoadBattle(turn);
    if (!battle || battle->mode != mode) Refuse(SandboxError::kNotReached, "no battle of this mode in progress");
    return std::move(*battle);
}

template <class Req>
battle::Route RouteOf(const Req& req) {
    battle::Route route;
    route.start = {req.startpos().x(), req.startpos().y()};
    for (const auto& pos : req.movepath()) route.path.push_back({pos.x(), pos.y()});
    return route;
}

// What a board's cascade counts for the other features.
void CountCascade(Turn& turn, int32_t combo, int32_t beads, int32_t dropGroups) {
    if (combo > 0) {
        turn.Count(ConstTaskCond::TASK_COND_MAX_COMBO, 0, combo);
        turn.Count(ConstTaskCond::TASK_COND_N_COMBO_TIMES, combo, 1);
        turn.Count(ConstTaskCond::TASK_COND_ELIMINATE_BEAD_TIMES, 0, combo);
    }
    if (beads > 0) turn.Count(ConstTaskCond::TASK_COND_BEAD_NUM, 0, beads);
    if (dropGroups > 0) turn.Count(ConstTaskCond::TASK_COND_FALL_ELIMINATE_TIMES, 0, dropGroups);
}

void Noted(Turn& turn, const Battle& battle, const battle::TurnReply& reply) {
    if (reply.killed > 0) turn.Count(ConstTaskCond::TASK_COND_KILL_NUM, 0, reply.killed);
    turn.note = "turn " + std::to_string(battle.round - 1) + ": " + std::to_string(reply.combo) + " combo, " +
                std::to_string(reply.damage) + " damage" +
                (reply.result == battle::kWon    ? ", won"
                 : reply.result == battle::kLost ? ", lost"
                                                 : "");
}

battle::TurnReply PlayDrag(Turn& turn, Battle& battle, const battle::Route& route) {
    auto reply = battle::PlayTurn(battle, route, DrawOf(turn));
    if (!reply) Refuse(SandboxError::kWrongParam, "the path is no drag on the board");
    CountCascade(turn, reply->combo, reply->beads, reply->dropGroups);
    Noted(turn, battle, *reply);
    return std::move(*reply);
}

template <class Rsp>
void FillTurn(const battle::TurnReply& played, Rsp& rsp) {
    for (const auto& action : played.boardActions) *rsp.add_boardactions() = action;
    for (const auto& action : played.battleActions) *rsp.add_battleactions() = action;
    rsp.set_result(played.result);
}

// Keeps the battle while it goes on and forgets it at its end.
void Keep(Turn& turn, const Battle& battle, int32_t result);

// The turn of a board battle of `mode`: the drag played on the kept battle, the reply filled,
// then `end(turn, battle, played, rsp)` for what the mode adds.
template <class Req, class Rsp, class End>
void OnDragTurn(RuleBook& book, int32_t cmd, int32_t mode, End end) {
    book.On<Req, Rsp>(cmd, [mode, end](Turn& turn, const Req& req, Rsp& rsp) {
        Battle battle = Current(turn, mode);
        const battle::TurnReply played = PlayDrag(turn, battle, RouteOf(req));
        FillTurn(played, rsp);
        Keep(turn, battle, played.result);
        end(turn, battle, played, rsp);
    });
}

// Keeps the battle while it goes on and forgets it at its end.
void Keep(Turn& turn, const Battle& battle, int32_t result) {
    if (result == battle::kGoesOn)
        StoreBattle(turn, battle);
    else
        EndBattle(turn);
}

template <class List>
void AddRewards(const std::vector<Proto::RewardData>& rewards, List* list) {
    for (const auto& reward : rewards) *list->Add() = reward;
}

// The player's own row of a ladder's ranking: the stage reached, when it is higher.
template <class Item>
void RaiseOwnRow(Turn& turn, Item* self, int32_t stageId) {
    const auto& player = turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player();
    if (self->stageid() >= stageId) return;
    self->set_playerid(player.id());
    self->set_name(player.name());
    self->set_level(player.level());
    self->set_stageid(stageId);
    self->set_passtime(turn.now);
}

// ---- the end of each mode -------------------------------------------------------------------

void EndChallenge(Turn& turn, const Battle& battle, Proto::CmdGameTurnChallengeRspMsg& rsp) {
    if (rsp.result() != battle::kWon) return;
    const TableRow* stage = turn.tables["PropChallengeStage"].Find(battle.param);
    AddRewards(stage ? GrantGroup(turn, stage->Int("reward")) : std::vector<Proto::RewardData>{}, rsp.mutable_rewards());
    auto& progress = turn.state.Get<Proto::CmdLoadStageDataRspMsg>();
    progress.set_challengestageid(std::max(progress.challengestageid(), battle.param));
    rsp.set_challengestageid(progress.challengestageid());
    turn.Count(SandboxCond::kChallengeStage, battle.param, progress.challengestageid());
    RaiseOwnRow(turn, turn.state.Get<Proto::CmdLoadChallengeStageRankingRspMsg>().mutable_selfrank(), progress.challengestageid());
}

void EndDungeon(Turn& turn, const Battle& battle, Proto::CmdGameTurnDungeonRspMsg& rsp) {
    if (rsp.result() != battle::kWon) return;
    const TableRow* stage = turn.tables["PropDungeonStage"].Find(battle.param);
    if (!stage) return;
    AddRewards(GrantGroup(turn, stage->Int("reward")), rsp.mutable_rewards());
    const int32_t rounds = battle.round - 1;
    std::array<bool, 3> met{};
    for (int i = 0; i < 3; ++i) {
        const std::string k = std::to_string(i);
        switch (stage->Int("battleCond_" + k)) {
            case ConstGameplay::BATTLE_COND_KILL_ALL_MONSTER: met[static_cast<size_t>(i)] = true; break;
            case ConstGameplay::BATTLE_COND_ALL_SURVIVE: met[static_cast<size_t>(i)] = battle.heroesLost == 0; break;
            case ConstGameplay::BATTLE_COND_TURN: met[static_cast<size_t>(i)] = rounds <= stage->Int("battleCondParam_" + k); break;
            default: break;
        }
        rsp.add_condition(met[static_cast<size_t>(i)]);
    }
    auto& dungeon = turn.state.Get<Proto::CmdLoadDungeonDataRspMsg>();
    Proto::DungeonStageData* record = nullptr;
    for (auto& s : *dungeon.mutable_stages())
        if (s.dungeonstageid() == battle.param) record = &s;
    if (!record) {
        record = dungeon.add_stages();
        record->set_dungeonstageid(battle.param);
    }
    record->set_passed(true);
    while (record->condition_size() < 3) record->add_condition(false);
    for (int i = 0; i < 3; ++i) record->set_condition(i, record->condition(i) || met[static_cast<size_t>(i)]);
    CountDungeonEntry(turn, *stage);
}

void EndTrial(Turn& turn, const Battle& battle, Proto::CmdGameTurnTrialRspMsg& rsp) {
    if (rsp.result() != battle::kWon) return;
    const TableRow* floor = turn.tables["PropTrialStage"].Find(battle.param);
    AddRewards(floor ? GrantGroup(turn, floor->Int("firstPassReward")) : std::vector<Proto::RewardData>{}, rsp.mutable_rewards());
    auto& train = turn.state.Get<Proto::CmdLoadTrainDataRspMsg>();
    train.set_trialstageid(std::max(train.trialstageid(), battle.param));
    RaiseOwnRow(turn, turn.state.Get<Proto::CmdLoadTrialRankingRspMsg>().mutable_selfrank(), train.trialstageid());
}

// Training combat pays for its score whichever side fell: gold of half the damage and a scroll.
void EndTrainCombat(Turn& turn, const Battle& battle, Proto::CmdGameTurnTrainCombatRspMsg& rsp) {
    if (rsp.result() == battle::kGoesOn) return;
    const int64_t score = battle.damage;
    std::vector<Proto::RewardData> rewards;
    if (score / 2 > 0) rewards.push_back(Reward(RewardKind::kCurrency, 4, static_cast<int32_t>(std::min<int64_t>(score / 2, 1000000000))));
    rewards.push_back(Reward(RewardKind::kItem, game::ConstItem::ITEM_ID_SCROLL, 1));
    AddRewards(GrantAll(turn, rewards), rsp.mutable_rewards());
    auto* self = turn.state.Get<Proto::CmdLoadCombatRankingRspMsg>().mutable_selfrank();
    if (self->score() < score) {
        const auto& player = turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().player();
        self->set_playerid(player.id());
        self->set_name(player.name());
        self->set_score(score);
    }
}

void EndMainStage(Turn& turn, const Battle& battle, int32_t result) {
    if (result != battle::kWon) return;
    // The stage's rewards come with its completion (command 703): the push names the stage only.
    Proto::CmdPushGameResultMainStageRspMsg push;
    push.mutable_enddata()->set_stageid(battle.param);
    turn.Push(CmdCode::PushGameResultMainStage, push);
}

// ---- form lessons ---------------------------------------------------------------------------

Battle LessonBattle(Turn& turn, int32_t lessonId) {
    const auto rows = turn.tables["PropLessonBoard"].All(lessonId);
    if (rows.size() < static_cast<size_t>(battle::kHeight)) Refuse(SandboxError::kWrongParam, "the lesson has no board");
    Battle battle;
    battle.mode = ConstGameplay::BATTLE_TYPE_FORM_LESSON;
    battle.param = lessonId;
    for (int32_t y = 0; y < battle::kHeight; ++y)
        for (int32_t x = 0; x < battle::kWidth; ++x) {
            const int32_t v = rows[static_cast<size_t>(battle::kHeight - 1 - y)]->Int("board_" + std::to_string(x), -1);
            battle::Bead& bead = battle.board.At({x, y});
            if (v == 0 || v == -1) {
                bead.element = v == 0 ? battle::kSealed : battle::kBlock;
                continue;
            }
            const TableRow* hero = turn.tables["PropHero"].Find(v);
            bead.element = hero ? std::clamp(hero->Int("element"), 1, battle::kLife) : battle::kBlock;
        }
    return battle;
}

// Whether the lesson's move meets every goal of the lesson (a lesson without goals asks for a
// cleared group): CLEAR_BEAD p, at least p beads cleared; CLEAR_ALL, no clearing bead left;
// START_FROM p, the drag started on a bead of element p.
bool LessonPassed(const TableRow& lesson, int32_t startElement, const battle::Cascade& cascade, const battle::Board& after) {
    bool any = false;
    for (int i = 0; i < 2; ++i) {
        const std::string k = std::to_string(i);
        const int32_t param = lesson.Int("param_" + k);
        switch (lesson.Int("cond_" + k)) {
            case game::ConstTrain::FORM_LESSON_COND_CLEAR_BEAD:
                if (cascade.Beads() < std::max(1, param)) return false;
                break;
            case game::ConstTrain::FORM_LESSON_COND_CLEAR_ALL:
                for (const battle::Bead& bead : after.cells)
                    if (battle::Board::Clears(bead.element)) return false;
                break;
            case game::ConstTrain::FORM_LESSON_COND_START_FROM:
                if (startElement != param) return false;
                break;
            default: continue;
        }
        any = true;
    }
    return any || cascade.Combo() > 0;
}

}  // namespace

void AddBattleRules(RuleBook& book) {
    // ---- challenge ----------------------------------------------------------------------------
    book.On<Proto::CmdStartGameplayChallengeReqMsg, Proto::CmdStartGameplayChallengeRspMsg>(
        CmdCode::StartGameplayChallenge, [](Turn& turn, const auto& req, auto& rsp) {
            const TableRow* stage = turn.tables["PropChallengeStage"].Find(req.challengestageid());
            if (!stage) Refuse(SandboxError::kWrongParam, "no challenge stage " + std::to_string(req.challengestageid()));
            const int32_t passed = turn.state.Get<Proto::CmdLoadStageDataRspMsg>().challengestageid();
            if (req.challengestageid() > passed + 1) Refuse(SandboxError::kNotReached, "the stage before is not passed");
            if (PlayerLevel(turn) < stage->Int("needPlayLevel")) Refuse(SandboxError::kNotReached, "the player's level is too low");
            Battle battle = NewBattle(turn, ConstGameplay::BATTLE_TYPE_CHALLENGE, stage->Id(), req.teamid(), req.assistherouid());
            const auto [formation, bonus] = LadderFormation(turn, stage->Id());
            SetWaves(battle, Waves(turn, formation, bonus, std::clamp(stage->Int("difficulty", 1), 1, kMaxWaves)));
            PayBattleEnergy(turn, stage->Int("costEnergy"));
            battle.board.ToWire(rsp.mutable_beads());
            Begin(turn, battle, rsp.mutable_battlefield());
        });
    OnDragTurn<Proto::CmdGameTurnChallengeReqMsg, Proto::CmdGameTurnChallengeRspMsg>(
        book, CmdCode::GameTurnChallenge, ConstGameplay::BATTLE_TYPE_CHALLENGE,
        [](Turn& turn, const Battle& battle, const battle::TurnReply& played, auto& rsp) {
            for (const auto& data : played.arrivals) *rsp.add_enemies() = data;
            EndChallenge(turn, battle, rsp);
        });

    // ---- dungeon ------------------------------------------------------------------------------
    book.On<Proto::CmdStartGameplayDungeonReqMsg, Proto::CmdStartGameplayDungeonRspMsg>(
        CmdCode::StartGameplayDungeon, [](Turn& turn, const auto& req, auto& rsp) {
            const TableRow* stage = turn.tables["PropDungeonStage"].Find(req.dungeonstageid());
            if (!stage) Refuse(SandboxError::kWrongParam, "no dungeon stage " + std::to_string(req.dungeonstageid()));
            if (!DungeonStageOpen(turn, *stage)) Refuse(SandboxError::kNotReached, "the stage is not open");
            Battle battle = NewBattle(turn, ConstGameplay::BATTLE_TYPE_DUNGEON, stage->Id(), req.teamid(), req.assistherouid());
            // The dungeon's turn reply brings no new monsters: a stage fights one wave, three
            // monsters of its formation per difficulty (at most nine), on their own stands.
            const int32_t difficulty = std::clamp(stage->Int("difficulty", 1), 1, kMaxWaves);
            int32_t nextId = kFirstEnemyId;
            battle.enemies = Formation(turn, stage->Int("formation", 1), (difficulty - 1) * kLevelsPerStep, nextId);
            if (battle.enemies.size() > static_cast<size_t>(difficulty * kWaveSize)) battle.enemies.resize(static_cast<size_t>(difficulty * kWaveSize));
            if (battle.enemies.empty()) Refuse(SandboxError::kWrongParam, "the stage has no monsters");
            if (req.useitem())
                PayItem(turn, game::ConstItem::ITEM_ID_STONE_TICKET, 1);
            else
                PayBattleEnergy(turn, stage->Int("cost"));
            battle.board.ToWire(rsp.mutable_beads());
            Begin(turn, battle, rsp.mutable_battlefield());
        });
    OnDragTurn<Proto::CmdGameTurnDungeonReqMsg, Proto::CmdGameTurnDungeonRspMsg>(
        book, CmdCode::GameTurnDungeon, ConstGameplay::BATTLE_TYPE_DUNGEON,
        [](Turn& turn, const Battle& battle, const battle::TurnReply&, auto& rsp) { EndDungeon(turn, battle, rsp); });

    // ---- guide battle -------------------------------------------------------------------------
    book.On<Proto::CmdStartGameplayGuideReqMsg, Proto::CmdStartGameplayGuideRspMsg>(
        CmdCode::StartGameplayGuide, [](Turn& turn, const auto& req, auto& rsp) {
            // A guide battle started by the tutorial itself names no team: the battle team fights.
            int32_t teamId = req.teamid();
            if (teamId == 0) teamId = turn.state.Get<Proto::CmdLoadHeroDataRspMsg>().heroteaminfodata().battleteamid();
            Battle battle = NewBattle(turn, ConstGameplay::BATTLE_TYPE_GUIDE, req.guidebattleid(), teamId, 0);
            const auto& rows = turn.tables["PropBattleForm"].Rows();
            if (rows.empty()) Refuse(SandboxError::kWrongParam, "no formations");
            const int32_t n = (std::max(1, req.guidebattleid()) - 1) % static_cast<int32_t>(rows.size());
            // One monster in the middle, as the new player's written guided battle has it: the
            // tutorial's explanation stands below the fighters' rows, where a fifth row would be.
            SetWaves(battle, Waves(turn, rows[static_cast<size_t>(n)].Id(), 0, 1, 1));
            battle.board.ToColumns(rsp.mutable_fallbeads());
            Begin(turn, battle, rsp.mutable_battlefield());
        });
    OnDragTurn<Proto::CmdGameTurnGuideReqMsg, Proto::CmdGameTurnGuideRspMsg>(
        book, CmdCode::GameTurnGuide, ConstGameplay::BATTLE_TYPE_GUIDE,
        [](Turn& turn, const Battle& battle, const battle::TurnReply& played, auto& rsp) {
            for (const auto& data : played.arrivals) *rsp.add_enemies() = data;
            if (rsp.result() == battle::kWon) turn.Count(SandboxCond::kGuideBattle, battle.param, 1);
        });

    // ---- training combat ----------------------------------------------------------------------
    book.On<Proto::CmdStartGameplayTrainCombatReqMsg, Proto::CmdStartGameplayTrainCombatRspMsg>(
        CmdCode::StartGameplayTrainCombat, [](Turn& turn, const auto& req, auto& rsp) {
            Battle battle = NewBattle(turn, ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, 0, req.teamid(), 0);
            Trainer(turn, battle);
            battle.board.ToWire(rsp.mutable_beads());
            rsp.set_bosspos(kTrainerStand);
            Begin(turn, battle, rsp.mutable_battlefield());
        });
    OnDragTurn<Proto::CmdGameTurnTrainCombatReqMsg, Proto::CmdGameTurnTrainCombatRspMsg>(
        book, CmdCode::GameTurnTrainCombat, ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT,
        [](Turn& turn, const Battle& battle, const battle::TurnReply&, auto& rsp) { EndTrainCombat(turn, battle, rsp); });

    // ---- trial --------------------------------------------------------------------------------
    book.On<Proto::CmdStartGameplayTrialReqMsg, Proto::CmdStartGameplayTrialRspMsg>(
        CmdCode::StartGameplayTrial, [](Turn& turn, const auto& req, auto& rsp) {
            const int32_t floor = turn.state.Get<Proto::CmdLoadTrainDataRspMsg>().trialstageid() + 1;
            const TableRow* row = turn.tables["PropTrialStage"].Find(floor);
            if (!row) Refuse(SandboxError::kNotReached, "no floor above the highest passed");
            Battle battle;
            battle.mode = ConstGameplay::BATTLE_TYPE_TRIAL;
            battle.param = floor;
            AddTeam(turn, battle, req.teamid(), 0);
            int32_t nextId = kFirstEnemyId;
            battle.enemies = Formation(turn, row->Int("formation"), 0, nextId);
            if (battle.enemies.empty()) Refuse(SandboxError::kWrongParam, "the floor has no monsters");
            Begin(turn, battle, rsp.mutable_battlefield());
        });
    book.Set(CmdCode::GameTurnTrial, [](Turn& turn, const std::string&, std::string& out) {
        Battle battle = Current(turn, ConstGameplay::BATTLE_TYPE_TRIAL);
        const battle::TurnReply played = battle::PlayAutoTurn(battle, DrawOf(turn));
        Noted(turn, battle, played);
        Proto::CmdGameTurnTrialRspMsg rsp;
        for (const auto& action : played.battleActions) *rsp.add_battleactions() = action;
        rsp.set_result(played.result);
        Keep(turn, battle, played.result);
        EndTrial(turn, battle, rsp);
        out = rsp.SerializeAsString();
    });

    // ---- combo challenge ----------------------------------------------------------------------
    book.Set(CmdCode::StartGameplayComboChallenge, [](Turn& turn, const std::string&, std::string& out) {
        Battle battle;
        battle.mode = ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE;
        battle.board = battle::RandomBoard(DrawOf(turn));
        Proto::CmdStartGameplayComboChallengeRspMsg rsp;
        battle.board.ToWire(rsp.mutable_beads());
        Begin(turn, battle, nullptr);
        out = rsp.SerializeAsString();
    });
    book.On<Proto::CmdGameTurnComboChallengeReqMsg, Proto::CmdGameTurnComboChallengeRspMsg>(
        CmdCode::GameTurnComboChallenge, [](Turn& turn, const auto& req, auto& rsp) {
            Battle battle = Current(turn, ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE);
            auto cascade = battle::PlayMove(battle.board, RouteOf(req), DrawOf(turn), true);
            if (!cascade) Refuse(SandboxError::kWrongParam, "the path is no drag on the board");
            for (const auto& action : cascade->actions) *rsp.add_boardactions() = action;
            rsp.set_combo(cascade->Combo());
            int32_t dropGroups = 0;
            for (const auto& group : cascade->groups) dropGroups += group.step > 0 ? 1 : 0;
            CountCascade(turn, cascade->Combo(), cascade->Beads(), dropGroups);
            battle.bestCombo = std::max(battle.bestCombo, cascade->Combo());
            ++battle.round;
            StoreBattle(turn, battle);
            turn.note = "move " + std::to_string(battle.round - 1) + ": " + std::to_string(cascade->Combo()) + " combo";
        });

    // ---- form lesson --------------------------------------------------------------------------
    book.On<Proto::CmdStartGameplayFormLessonReqMsg, Proto::CmdStartGameplayFormLessonRspMsg>(
        CmdCode::StartGameplayFormLesson, [](Turn& turn, const auto& req, auto&) {
            if (!turn.tables["PropFormLesson"].Find(req.formlessonid()))
                Refuse(SandboxError::kWrongParam, "no lesson " + std::to_string(req.formlessonid()));
            if (req.formlessonid() > turn.state.Get<Proto::CmdLoadTrainDataRspMsg>().formlessonid())
                Refuse(SandboxError::kNotReached, "the lessons before are not passed");
            Begin(turn, LessonBattle(turn, req.formlessonid()), nullptr);
        });
    book.On<Proto::CmdGameTurnFormLessonReqMsg, Proto::CmdGameTurnFormLessonRspMsg>(
        CmdCode::GameTurnFormLesson, [](Turn& turn, const auto& req, auto& rsp) {
            Battle battle = Current(turn, ConstGameplay::BATTLE_TYPE_FORM_LESSON);
            const battle::Route route = RouteOf(req);
            const int32_t startElement =
                battle::Board::OnBoard(route.start.x, route.start.y) ? battle.board.At(route.start).element : battle::kBlock;
            auto cascade = battle::PlayMove(battle.board, route, DrawOf(turn), false);
            if (!cascade) Refuse(SandboxError::kWrongParam, "the path is no drag on the board");
            for (const auto& action : cascade->actions) *rsp.add_boardactions() = action;
            CountCascade(turn, cascade->Combo(), cascade->Beads(), 0);
            const TableRow* lesson = turn.tables["PropFormLesson"].Find(battle.param);
            const bool passed = lesson && LessonPassed(*lesson, startElement, *cascade, battle.board);
            rsp.set_result(passed ? 1 : 0);
            auto& train = turn.state.Get<Proto::CmdLoadTrainDataRspMsg>();
            if (passed && battle.param == train.formlessonid()) {
                // The first pass pays the lesson's scrolls and opens the next lesson.
                if (lesson->Int("scroll") > 0)
                    AddRewards(Grant(turn, Reward(RewardKind::kItem, game::ConstItem::ITEM_ID_SCROLL, lesson->Int("scroll"))),
                               rsp.mutable_rewards());
                train.set_formlessonid(train.formlessonid() + 1);
            }
            EndBattle(turn);
            turn.note = "lesson " + std::to_string(battle.param) + (passed ? " passed" : " not passed");
        });

    // ---- aim and front skill ------------------------------------------------------------------
    book.On<Proto::CmdAimTargetReqMsg, Proto::CmdAimTargetRspMsg>(CmdCode::AimTarget, [](Turn& turn, const auto& req, auto&) {
        auto battle = LoadBattle(turn);
        if (!battle) Refuse(SandboxError::kNotReached, "no battle in progress");
        Fighter* target = battle->Find(req.targetid());
        if (!target || !target->Alive()) Refuse(SandboxError::kWrongParam, "no fighter " + std::to_string(req.targetid()));
        const bool enemy = target->data.type() == ConstGameplay::OT_MONSTER;
        (enemy ? battle->aimEnemy : battle->aimFriend) = req.targetid();
        StoreBattle(turn, *battle);
        turn.note = std::string("aimed at ") + (enemy ? "enemy " : "friend ") + std::to_string(req.targetid());
    });
    book.On<Proto::CmdUseFrontSkillReqMsg, Proto::CmdUseFrontSkillRspMsg>(CmdCode::UseFrontSkill, [](Turn& turn, const auto& req, auto& rsp) {
        auto battle = LoadBattle(turn);
        if (!battle || battle->mode == ConstGameplay::BATTLE_TYPE_TRIAL) Refuse(SandboxError::kNotReached, "no board battle in progress");
        if (!battle::UseFrontSkill(*battle, req.id(), DrawOf(turn))) Refuse(SandboxError::kNotReached, "the skill is not ready");
        battle->board.ToWire(rsp.mutable_beads());
        StoreBattle(turn, *battle);
        turn.note = "front skill of " + std::to_string(req.id());
    });

    // ---- main stage ---------------------------------------------------------------------------
    book.On<Proto::CmdStartGameplayReqMsg, Proto::CmdStartGameplayRspMsg>(CmdCode::StartGameplay, [](Turn& turn, const auto& req, auto& rsp) {
        const TableRow* stage = turn.tables["PropStage"].Find(req.stageid());
        if (!stage) Refuse(SandboxError::kWrongParam, "no stage " + std::to_string(req.stageid()));
        Battle battle = NewBattle(turn, kMainStage, stage->Id(), req.teamid(), 0);
        const auto [formation, bonus] = LadderFormation(turn, stage->Int("chapter", 1));
        SetWaves(battle, Waves(turn, formation, bonus, 1));
        battle.board.ToWire(rsp.mutable_beads());
        Begin(turn, battle, rsp.mutable_battlefield());
    });
    OnDragTurn<Proto::CmdGameTurnReqMsg, Proto::CmdGameTurnRspMsg>(
        book, CmdCode::GameTurn, kMainStage,
        [](Turn& turn, const Battle& battle, const battle::TurnReply& played, auto&) { EndMainStage(turn, battle, played.result); });
}

}  // namespace localserver
