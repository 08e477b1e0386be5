// The sandbox's battles driven directly: every mode's start with the sample account's teams or
// a team of the input's making, then the input's drags, aims, front skills and fresh starts, and
// every reply held to what the client relies on. A broken rule aborts:
// - a fighter's hp after a blow or a heal is its hp before plus the change, within 0 and its
//   maximum, the fighter standing before it, a blow taking and a heal giving;
// - each board action applies to the board the sandbox last sent with the drag played on it
//   (its groups lines of one element, its falls filling every hole), and the board that results
//   is the one the sandbox keeps; no board sent or left after a turn holds a line at rest;
// - a win only with every enemy down, a loss only with every hero down, a battle that goes on
//   only with both sides standing;
// - a drag a finger can make is played and any other one is refused by name, the kept battle
//   left as it was; no turn is played without a battle in progress, nor after its end;
// - every start and turn reply passes the client's own record checks.
//
// The input (every part optional, missing bytes read as 0):
//   byte 0      the mode: challenge, dungeon, training combat, combo challenge, trial, guide
//               battle, form lesson, main stage (mod 8)
//   bytes 1-2   the sandbox's seed (little-endian)
//   byte 3      the roster: bits 0-1 the team (0: team 1, 1: team 2, 2: one made from the next
//               bytes, 3: the team id in the next byte, as a signed byte); bits 2-7 the stage,
//               floor, lesson or guide battle (0: the first; below 32 the n-th row of the
//               mode's table; from 32 on the id n - 32 itself, which may be none)
//   team made:  a count (mod 7), then per member a hero (the account's n-th hero, 255: an
//               empty assist stand, 254: a hero the account lacks) and its stand (a signed byte)
//   then moves until the input ends, each a header byte h, (h >> 4) the kind:
//     0-11  a drag of (h & 15) steps (0: none, which is refused) from cell (next byte mod 30),
//           each step a byte: bits 0-2 the neighbour (off the board: the opposite one), 0xF8
//           and above a jump two cells away
//     12    an aim at the fighter whose id is the next byte
//     13    the front skill of the hero whose id is the next byte
//     14    a drag of raw cells: (h & 15) pairs of signed bytes after a start pair
//     15    a new start of the same mode (a battle in progress is replaced), or with h & 1 a
//           request body of the next (h & 15) bytes as they are, sent as the turn
// At most kMaxMoves moves are played.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "CmdGameplay.pb.h"
#include "CmdHero.pb.h"
#include "CmdStage.pb.h"
#include "CmdTrain.pb.h"
#include "game/battle/BattleRecords.h"
#include "game/config/ConstGameplay.h"
#include "game/protocol/CmdCode.h"
#include "tests/support/BoardModel.h"
#include "tools/localserver/Sandbox.h"
#include "tools/localserver/SandboxRules.h"
#include "tools/localserver/rules/BattleRoster.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
namespace battle = localserver::battle;
using game::ConstGameplay;
namespace SandboxError = localserver::SandboxError;

constexpr int kMaxMoves = 200;
constexpr int32_t kMadeTeam = 90;  // the id of the team the input makes

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "sandbox battle: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}
void Require(bool holds, const std::string& what) {
    if (!holds) Broken(what);
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Empty() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string Bytes(size_t n) {
        std::string out;
        while (n-- > 0 && at < size) out.push_back(static_cast<char>(data[at++]));
        return out;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

nlohmann::json Json(const google::protobuf::Message& message) {
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(message, &text).ok()) Broken("a reply that has no JSON form");
    return nlohmann::json::parse(text);
}

enum class Mode {
    kChallenge,
    kDungeon,
    kTraining,
    kCombo,
    kTrial,
    kGuide,
    kLesson,
    kMainStage
};

struct ModeInfo {
    int32_t battleType;
    int32_t startCmd;
    int32_t turnCmd;
    const char* table;  // the rows the roster byte picks from; none for a mode without one
};

ModeInfo Info(Mode mode) {
    using G = ConstGameplay;
    switch (mode) {
        case Mode::kChallenge: return {G::BATTLE_TYPE_CHALLENGE, CmdCode::StartGameplayChallenge, CmdCode::GameTurnChallenge, "PropChallengeStage"};
        case Mode::kDungeon: return {G::BATTLE_TYPE_DUNGEON, CmdCode::StartGameplayDungeon, CmdCode::GameTurnDungeon, "PropDungeonStage"};
        case Mode::kTraining: return {G::BATTLE_TYPE_TRAIN_COMBAT, CmdCode::StartGameplayTrainCombat, CmdCode::GameTurnTrainCombat, nullptr};
        case Mode::kCombo: return {G::BATTLE_TYPE_COMBO_CHALLENGE, CmdCode::StartGameplayComboChallenge, CmdCode::GameTurnComboChallenge, nullptr};
        case Mode::kTrial: return {G::BATTLE_TYPE_TRIAL, CmdCode::StartGameplayTrial, CmdCode::GameTurnTrial, "PropTrialStage"};
        case Mode::kGuide: return {G::BATTLE_TYPE_GUIDE, CmdCode::StartGameplayGuide, CmdCode::GameTurnGuide, "PropBattleForm"};
        case Mode::kLesson: return {G::BATTLE_TYPE_FORM_LESSON, CmdCode::StartGameplayFormLesson, CmdCode::GameTurnFormLesson, "PropFormLesson"};
        case Mode::kMainStage: return {0, CmdCode::StartGameplay, CmdCode::GameTurn, "PropStage"};
    }
    return {};
}

bool HasBoard(Mode mode) { return mode != Mode::kTrial; }
bool HasFighters(Mode mode) { return mode != Mode::kCombo && mode != Mode::kLesson; }

// The fighters' hit points as the client keeps them, from the start's roster on.
class Fighters {
public:
    void Join(const Proto::BattleObjData& data, bool enemy) {
        Require(data.maxhp() > 0, "fighter " + std::to_string(data.id()) + " enters with no hit points");
        Require(!hp.count(data.id()) || hp[data.id()] == 0, "fighter " + std::to_string(data.id()) + " enters twice");
        hp[data.id()] = maxHp[data.id()] = data.maxhp();
        (enemy ? enemies : friends).push_back(data.id());
    }
    void JoinField(const Proto::BattlefieldData& field) {
        for (const auto& f : field.friends()) Join(f, false);
        for (const auto& e : field.enemies()) Join(e, true);
    }
    void Apply(const Proto::BattleAction& action) {
        const int32_t actor = action.actor();
        Require(Standing(actor), "actor " + std::to_string(actor) + " is not standing");
        for (const auto& step : action.recoverysteps()) Steps(step, true);
        for (const auto& step : action.attacksteps()) Steps(step, false);
        if (action.has_frontskillaction())
            for (const auto& step : action.frontskillaction().steps()) Steps(step, action.frontskillaction().recovery());
    }
    bool Standing(int32_t id) const {
        auto it = hp.find(id);
        return it != hp.end() && it->second > 0;
    }
    int32_t Hp(int32_t id) const {
        auto it = hp.find(id);
        return it == hp.end() ? -1 : it->second;
    }
    bool AnyStanding(const std::vector<int32_t>& side) const {
        for (int32_t id : side)
            if (Standing(id)) return true;
        return false;
    }
    std::vector<int32_t> friends, enemies;

private:
    void Steps(const Proto::BattleActionStep& step, bool recovery) {
        for (const auto& t : step.targets()) {
            const std::string who = "target " + std::to_string(t.target());
            Require(Standing(t.target()), who + " is not standing");
            Require(recovery ? t.difhp() >= 0 : t.difhp() <= 0, who + " changed the wrong way");
            const int64_t after = static_cast<int64_t>(hp[t.target()]) + t.difhp();
            Require(after == t.hp(), who + " left with " + std::to_string(t.hp()) + " hp, " + std::to_string(after) +
                                         " by its hp before and the change");
            Require(after >= 0 && after <= maxHp[t.target()], who + " taken to " + std::to_string(after));
            hp[t.target()] = static_cast<int32_t>(after);
        }
    }
    std::map<int32_t, int32_t> hp, maxHp;
};

// One input's run: the sandbox, the battle the client would show, and the checks.
class Run {
public:
    Run(const localserver::SampleAccount& account, uint64_t seed, Mode mode) : mode(mode), info(Info(mode)) {
        localserver::SandboxOptions options;
        options.assetsRoot = GAME_ASSETS_ROOT;
        options.seed = seed;
        options.clock = [] { return int64_t{1767225600000}; };
        options.log = [](const std::string&) {};
        sandbox = std::make_unique<localserver::Sandbox>(account, std::move(options));
        State<Proto::CmdLoadStageDataRspMsg>().set_energy(1000000);
    }

    template <class M>
    M& State() {
        return sandbox->State().Get<M>();
    }

    void ChooseRoster(Input& in) {
        const uint8_t roster = in.Byte();
        switch (roster & 3) {
            case 0: teamId = 1; break;
            case 1: teamId = 2; break;
            case 2: teamId = MakeTeam(in); break;
            default: teamId = static_cast<int8_t>(in.Byte()); break;
        }
        param = Param(roster >> 2);
        // The stage, floor or lesson before the chosen one counts as passed, so it can start.
        if (mode == Mode::kChallenge) State<Proto::CmdLoadStageDataRspMsg>().set_challengestageid(std::max(0, param - 1));
        if (mode == Mode::kTrial) State<Proto::CmdLoadTrainDataRspMsg>().set_trialstageid(std::max(0, param - 1));
        if (mode == Mode::kLesson) State<Proto::CmdLoadTrainDataRspMsg>().set_formlessonid(std::max(1, param));
    }

    void Start() {
        model.reset();
        lessonModel.reset();
        fighters = Fighters{};
        ended = false;
        switch (mode) {
            case Mode::kChallenge: {
                Proto::CmdStartGameplayChallengeReqMsg req;
                req.set_teamid(teamId);
                req.set_challengestageid(param);
                Started(Send<Proto::CmdStartGameplayChallengeRspMsg>(info.startCmd, req));
                break;
            }
            case Mode::kDungeon: {
                Proto::CmdStartGameplayDungeonReqMsg req;
                req.set_teamid(teamId);
                req.set_dungeonstageid(param);
                Started(Send<Proto::CmdStartGameplayDungeonRspMsg>(info.startCmd, req));
                break;
            }
            case Mode::kTraining: {
                Proto::CmdStartGameplayTrainCombatReqMsg req;
                req.set_teamid(teamId);
                Started(Send<Proto::CmdStartGameplayTrainCombatRspMsg>(info.startCmd, req));
                break;
            }
            case Mode::kCombo: Started(Send<Proto::CmdStartGameplayComboChallengeRspMsg>(info.startCmd, Proto::CmdStartGameplayComboChallengeReqMsg())); break;
            case Mode::kTrial: {
                Proto::CmdStartGameplayTrialReqMsg req;
                req.set_teamid(teamId);
                Started(Send<Proto::CmdStartGameplayTrialRspMsg>(info.startCmd, req));
                break;
            }
            case Mode::kGuide: {
                Proto::CmdStartGameplayGuideReqMsg req;
                req.set_teamid(teamId);
                req.set_guidebattleid(param);
                Started(Send<Proto::CmdStartGameplayGuideRspMsg>(info.startCmd, req));
                break;
            }
            case Mode::kLesson: {
                Proto::CmdStartGameplayFormLessonReqMsg req;
                req.set_formlessonid(param);
                Started(Send<Proto::CmdStartGameplayFormLessonRspMsg>(info.startCmd, req));
                break;
            }
            case Mode::kMainStage: {
                Proto::CmdStartGameplayReqMsg req;
                req.set_teamid(teamId);
                req.set_stageid(param);
                Started(Send<Proto::CmdStartGameplayRspMsg>(info.startCmd, req));
                break;
            }
        }
    }

    void Move(Input& in) {
        const uint8_t h = in.Byte();
        switch (h >> 4) {
            case 12: Aim(static_cast<int8_t>(in.Byte())); return;
            case 13: FrontSkill(static_cast<int8_t>(in.Byte())); return;
            case 14: {
                std::vector<battle::Cell> cells;
                for (int i = 0; i <= (h & 15); ++i) {
                    const int32_t x = static_cast<int8_t>(in.Byte());
                    cells.push_back({x, static_cast<int8_t>(in.Byte())});
                }
                Turn(cells);
                return;
            }
            case 15:
                if (h & 1)
                    RawTurn(in.Bytes(h & 15));
                else
                    Start();
                return;
            default: {
                const uint8_t s = in.Byte() % battle::kCells;
                std::vector<battle::Cell> cells{{s % battle::kWidth, s / battle::kWidth}};
                for (int i = 0; i < (h & 15); ++i) {
                    const uint8_t d = in.Byte();
                    const battle::Cell at = cells.back();
                    if (d >= 0xF8) {
                        cells.push_back({at.x + (at.x < 2 ? 2 : -2), at.y});
                        continue;
                    }
                    static constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
                    static constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
                    int dir = d & 7;
                    if (!battle::Board::OnBoard(at.x + kDx[dir], at.y + kDy[dir])) dir = (dir + 4) % 8;
                    battle::Cell next{at.x + kDx[dir], at.y + kDy[dir]};
                    // In a corner the opposite may be off too: step along the edge instead.
                    if (!battle::Board::OnBoard(next.x, next.y)) next = {at.x + (at.x == 0 ? 1 : -1), at.y};
                    cells.push_back(next);
                }
                Turn(cells);
                return;
            }
        }
    }

private:
    int32_t MakeTeam(Input& in) {
        const auto& heroes = State<Proto::CmdLoadHeroDataRspMsg>();
        Proto::HeroTeamData team;
        team.set_teamid(kMadeTeam);
        const int n = in.Byte() % 7;
        for (int i = 0; i < n; ++i) {
            const uint8_t pick = in.Byte();
            const int32_t stand = static_cast<int8_t>(in.Byte());
            int64_t uid = 0;
            if (pick == 254)
                uid = 987654321;
            else if (pick != 255 && heroes.heroes_size() > 0)
                uid = heroes.heroes(pick % heroes.heroes_size()).herouid();
            auto* member = team.add_heroes();
            member->set_pos(stand);
            member->set_herouid(uid);
            if (uid != 0) team.add_heroorder(uid);
        }
        *State<Proto::CmdLoadHeroDataRspMsg>().add_heroteams() = team;
        return kMadeTeam;
    }

    int32_t Param(int32_t pick) {
        if (pick >= 32) return pick - 32;
        if (!info.table) return 0;
        const auto& rows = sandbox->Tables()[info.table].Rows();
        if (rows.empty()) return pick;
        return rows[static_cast<size_t>(pick) % rows.size()].Id();
    }

    struct Sent {
        int16_t code;
        std::string note;
    };
    template <class Rsp, class Req>
    std::pair<Sent, Rsp> Send(int32_t cmd, const Req& req) {
        return SendBody<Rsp>(cmd, req.SerializeAsString());
    }
    template <class Rsp>
    std::pair<Sent, Rsp> SendBody(int32_t cmd, const std::string& body) {
        const auto sent = sandbox->Run(cmd, body);
        Rsp rsp;
        if (sent.code == 0) Require(rsp.ParseFromString(sent.reply), "a reply that does not parse");
        if (sent.code != 0) Require(sent.note.rfind("refused (error ", 0) == 0 && sent.note.size() > 20, "a refusal without a reason");
        return {{sent.code, sent.note}, std::move(rsp)};
    }

    std::optional<battle::Battle> Kept() {
        auto& extra = sandbox->State().extra;
        if (!extra.contains("battle")) return std::nullopt;
        return localserver::BattleFromJson(extra["battle"]);
    }
    std::string KeptText() {
        auto& extra = sandbox->State().extra;
        return extra.contains("battle") ? extra["battle"].dump() : std::string();
    }

    template <class Rsp>
    void Started(const std::pair<Sent, Rsp>& answer) {
        const auto& [sent, rsp] = answer;
        inBattle = sent.code == 0;
        if (!inBattle) return;
        if constexpr (requires { game::BattleRecords::Check(rsp); })
            Require(game::BattleRecords::Check(rsp), "a start the client refuses");
        auto kept = Kept();
        Require(kept && kept->mode == info.battleType, "a start that keeps no battle of its mode");
        const nlohmann::json json = Json(rsp);
        std::string fault;
        if (json.contains("fallBeads"))
            model = testsupport::BoardModel::FromFalls(json["fallBeads"], &fault);
        else if (json.contains("beads"))
            model = testsupport::BoardModel::FromBeads(json["beads"], &fault);
        else if (mode == Mode::kLesson)
            lessonModel = ModelOf(kept->board);
        Require(fault.empty(), "start board: " + fault);
        Require(!HasBoard(mode) || model || lessonModel, "a start without a board");
        if (model) {
            Require(!model->HasLine(), "a start board with a line at rest");
            SameBoard(*kept);
        }
        if constexpr (requires { rsp.battlefield(); }) fighters.JoinField(rsp.battlefield());
        if (HasFighters(mode))
            Require(fighters.AnyStanding(fighters.friends) && fighters.AnyStanding(fighters.enemies), "a start without two sides");
    }

    // The sandbox's board in the model's cells: a lesson's sealed beads and blocks hold no
    // bead that clears, which the model writes as none.
    static testsupport::BoardModel ModelOf(const battle::Board& board) {
        nlohmann::json beads = nlohmann::json::array();
        for (const auto& bead : board.cells) beads.push_back({{"id", battle::Board::Clears(bead.element) ? bead.element : 0}});
        std::string fault;
        return testsupport::BoardModel::FromBeads(beads, &fault);
    }
    void SameBoard(const battle::Battle& kept) {
        Require(ModelOf(kept.board).Rows() == model->Rows(), "the kept board is not the one the client holds");
    }

    // Whether a finger can drag this: a step at least, each to a neighbour on the board, none
    // onto a cell without a bead (a lesson's block).
    bool Draggable(const std::vector<battle::Cell>& cells) {
        if (cells.size() < 2 || cells.size() > battle::kMaxPath + 1) return false;
        auto kept = Kept();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!battle::Board::OnBoard(cells[i].x, cells[i].y)) return false;
            if (kept && kept->board.At(cells[i]).element == battle::kBlock) return false;
            if (i > 0 && std::max(std::abs(cells[i].x - cells[i - 1].x), std::abs(cells[i].y - cells[i - 1].y)) != 1) return false;
        }
        return true;
    }

    template <class Req>
    static Req TurnRequest(const std::vector<battle::Cell>& cells) {
        Req req;
        if (cells.empty()) return req;
        req.mutable_startpos()->set_x(cells[0].x);
        req.mutable_startpos()->set_y(cells[0].y);
        for (size_t i = 1; i < cells.size(); ++i) {
            auto* pos = req.add_movepath();
            pos->set_x(cells[i].x);
            pos->set_y(cells[i].y);
        }
        return req;
    }

    void Turn(const std::vector<battle::Cell>& cells) {
        switch (mode) {
            case Mode::kChallenge: DragTurn<Proto::CmdGameTurnChallengeReqMsg, Proto::CmdGameTurnChallengeRspMsg>(cells); break;
            case Mode::kDungeon: DragTurn<Proto::CmdGameTurnDungeonReqMsg, Proto::CmdGameTurnDungeonRspMsg>(cells); break;
            case Mode::kTraining: DragTurn<Proto::CmdGameTurnTrainCombatReqMsg, Proto::CmdGameTurnTrainCombatRspMsg>(cells); break;
            case Mode::kCombo: DragTurn<Proto::CmdGameTurnComboChallengeReqMsg, Proto::CmdGameTurnComboChallengeRspMsg>(cells); break;
            case Mode::kGuide: DragTurn<Proto::CmdGameTurnGuideReqMsg, Proto::CmdGameTurnGuideRspMsg>(cells); break;
            case Mode::kLesson: DragTurn<Proto::CmdGameTurnFormLessonReqMsg, Proto::CmdGameTurnFormLessonRspMsg>(cells); break;
            case Mode::kMainStage: DragTurn<Proto::CmdGameTurnReqMsg, Proto::CmdGameTurnRspMsg>(cells); break;
            case Mode::kTrial: Answered(SendBody<Proto::CmdGameTurnTrialRspMsg>(info.turnCmd, std::string()), std::nullopt); break;
        }
    }

    // A body of arbitrary bytes as the turn: one that reads as a drag is that drag; one that
    // does not is refused by name (the trial's turn reads no body and plays).
    void RawTurn(const std::string& body) {
        if (mode == Mode::kTrial) {
            Answered(SendBody<Proto::CmdGameTurnTrialRspMsg>(info.turnCmd, body), std::nullopt);
            return;
        }
        Proto::CmdGameTurnReqMsg req;
        if (req.ParseFromString(body)) {
            std::vector<battle::Cell> cells{{req.startpos().x(), req.startpos().y()}};
            for (const auto& pos : req.movepath()) cells.push_back({pos.x(), pos.y()});
            Turn(cells);
            return;
        }
        const std::string before = KeptText();
        const auto sent = sandbox->Run(info.turnCmd, body);
        Require(sent.code == SandboxError::kWrongParam, "a turn body that does not read was not refused");
        Require(sent.note.rfind("refused (error ", 0) == 0, "a refusal without a reason");
        Require(KeptText() == before, "a refused turn changed the battle");
    }

    template <class Req, class Rsp>
    void DragTurn(const std::vector<battle::Cell>& cells) {
        const bool draggable = Draggable(cells);
        const std::string before = KeptText();
        auto answer = Send<Rsp>(info.turnCmd, TurnRequest<Req>(cells));
        if (!inBattle || ended) {
            Require(answer.first.code == SandboxError::kNotReached, "a turn without a battle in progress was not refused");
            Require(KeptText() == before, "a refused turn changed the state");
            return;
        }
        if (!draggable) {
            Require(answer.first.code == SandboxError::kWrongParam, "a drag no finger can make was not refused: " + answer.first.note);
            Require(KeptText() == before, "a refused drag changed the battle");
            return;
        }
        Require(answer.first.code == 0, "a drag a finger can make was refused: " + answer.first.note);
        Answered(answer, cells);
    }

    template <class Rsp>
    void Answered(const std::pair<Sent, Rsp>& answer, const std::optional<std::vector<battle::Cell>>& cells) {
        const auto& [sent, rsp] = answer;
        if (!inBattle || ended) {
            Require(sent.code == SandboxError::kNotReached, "a turn without a battle in progress was not refused");
            return;
        }
        Require(sent.code == 0, "a turn was refused: " + sent.note);
        if constexpr (requires { game::BattleRecords::Check(rsp); })
            Require(game::BattleRecords::Check(rsp), "a turn reply the client refuses");
        std::vector<testsupport::Cell> route;
        if (cells)
            for (const auto& c : *cells) route.push_back({c.x, c.y});
        if constexpr (requires { rsp.boardactions(); }) {
            if (mode == Mode::kLesson) {
                Require(rsp.boardactions_size() <= 1, "a lesson's move shows more than its first step");
                Require(lessonModel->Drag(route).empty(), "a lesson drag the model cannot follow");
                for (const auto& action : rsp.boardactions()) {
                    const std::string fault = lessonModel->Clear(Json(action));
                    Require(fault.empty(), "lesson board action: " + fault);
                }
            } else {
                Require(model.has_value(), "a board turn without a board");
                const std::string dragFault = model->Drag(route);
                Require(dragFault.empty(), "drag: " + dragFault);
                for (const auto& action : rsp.boardactions()) {
                    const std::string fault = model->Apply(Json(action));
                    Require(fault.empty(), "board action: " + fault);
                }
                Require(!model->HasLine(), "a turn left a line at rest");
            }
        }
        if constexpr (requires { rsp.battleactions(); })
            for (const auto& action : rsp.battleactions()) fighters.Apply(action);
        if constexpr (requires { rsp.enemies(); })
            for (const auto& e : rsp.enemies()) fighters.Join(e, true);
        int32_t result = battle::kGoesOn;
        if constexpr (requires { rsp.result(); }) result = rsp.result();
        auto kept = Kept();
        if (mode == Mode::kLesson) {
            Require(result == 0 || result == 1, "a lesson's result of " + std::to_string(result));
            Require(!kept, "a lesson kept after its move");
            ended = true;
            return;
        }
        if (HasFighters(mode)) {
            const bool heroes = fighters.AnyStanding(fighters.friends), enemies = fighters.AnyStanding(fighters.enemies);
            if (result == battle::kWon) Require(!enemies, "a win with an enemy standing");
            if (result == battle::kLost) Require(!heroes, "a loss with a hero standing");
            if (result == battle::kGoesOn) Require(heroes && enemies, "a battle that goes on with a side down");
            Require(result == battle::kGoesOn || result == battle::kWon || result == battle::kLost,
                    "a result of " + std::to_string(result));
        }
        if (result != battle::kGoesOn) {
            Require(!kept, "a battle kept after its end");
            ended = true;
            return;
        }
        Require(kept && kept->mode == info.battleType, "a battle that goes on was not kept");
        if (model) SameBoard(*kept);
        for (const auto& f : kept->friends) Require(f.hp == Hp(f), "hero " + std::to_string(f.Id()) + "'s kept hp is not the one shown");
        for (const auto& e : kept->enemies) Require(e.hp == Hp(e), "enemy " + std::to_string(e.Id()) + "'s kept hp is not the one shown");
    }
    int32_t Hp(const battle::Fighter& f) const { return fighters.Hp(f.Id()); }

    void Aim(int32_t id) {
        const std::string before = KeptText();
        const auto sent = sandbox->Run(CmdCode::AimTarget, [id] {
            Proto::CmdAimTargetReqMsg req;
            req.set_targetid(id);
            return req.SerializeAsString();
        }());
        if (sent.code != 0) {
            Require(KeptText() == before, "a refused aim changed the battle");
            return;
        }
        Require(inBattle && !ended && fighters.Standing(id), "an aim at " + std::to_string(id) + " taken, who is not standing");
    }

    void FrontSkill(int32_t id) {
        const std::string before = KeptText();
        Proto::CmdUseFrontSkillReqMsg req;
        req.set_id(id);
        auto [sent, rsp] = Send<Proto::CmdUseFrontSkillRspMsg>(CmdCode::UseFrontSkill, req);
        if (sent.code != 0) {
            Require(KeptText() == before, "a refused front skill changed the battle");
            return;
        }
        Require(inBattle && !ended && model, "a front skill used without a board battle");
        Require(game::BattleRecords::Check(rsp), "a front skill's board the client refuses");
        std::string fault;
        model = testsupport::BoardModel::FromBeads(Json(rsp)["beads"], &fault);
        Require(fault.empty(), "front skill board: " + fault);
        Require(!model->HasLine(), "a front skill left a line at rest");
        SameBoard(*Kept());
    }

    Mode mode;
    ModeInfo info;
    std::unique_ptr<localserver::Sandbox> sandbox;
    int32_t teamId = 1;
    int32_t param = 1;
    bool inBattle = false;
    bool ended = false;
    std::optional<testsupport::BoardModel> model;
    std::optional<testsupport::BoardModel> lessonModel;
    Fighters fighters;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const localserver::SampleAccount account = [] {
        std::string error;
        auto loaded = localserver::SampleAccount::Load(std::string(GAME_ASSETS_ROOT) + "/LocalServer/account.json", &error);
        if (!loaded) Broken("the sample account does not load: " + error);
        return std::move(*loaded);
    }();
    Input in(data, size);
    const Mode mode = static_cast<Mode>(in.Byte() % 8);
    uint64_t seed = in.Byte();
    seed |= static_cast<uint64_t>(in.Byte()) << 8;
    Run run(account, seed, mode);
    run.ChooseRoster(in);
    run.Start();
    for (int n = 0; n < kMaxMoves && !in.Empty(); ++n) run.Move(in);
    return 0;
}
