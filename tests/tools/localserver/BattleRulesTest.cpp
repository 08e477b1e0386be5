// The sandbox's battles, driven directly on the played sample account: every mode's start and
// turns answer records the client accepts and that stay consistent from turn to turn (the
// board the client shows, the hit points it computes, an end only with one side down), a turn
// deals what the client shows less the defence, and each mode's end grants and records what
// the mode says, once.

#include <functional>
#include <map>
#include <random>

#include <gtest/gtest.h>
#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "CmdCurrency.pb.h"
#include "CmdDungeon.pb.h"
#include "CmdGameplay.pb.h"
#include "CmdItem.pb.h"
#include "CmdStage.pb.h"
#include "CmdTrain.pb.h"
#include "CmdTrial.pb.h"
#include "game/battle/AttackValues.h"
#include "game/battle/BattleRecords.h"
#include "game/config/ConstGameplay.h"
#include "game/protocol/CmdCode.h"
#include "tests/support/BattleRoutes.h"
#include "tests/support/BoardModel.h"
#include "tests/tools/localserver/SandboxTestSupport.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/rules/BattleRoster.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
namespace battle = localserver::battle;
using game::ConstGameplay;
using sandboxtest::SandboxFixture;
using testsupport::RandomRoute;
using testsupport::RouteMaking;

// Sends battle requests to the sandbox and checks the replies against the state it keeps and
// against independent models of the client. A start puts a battle into the state, turns play it by
// routes, and the turn that ends it returns the result and the rewards. BattleRulesTest wraps
// these requests and lets a test read or replace the kept battle between them. Referee replays one
// battle's replies, turned to JSON, on a BoardModel and HitPoints of its own, so that an error in
// one turn shows up in that turn or a later one.
nlohmann::json Json(const google::protobuf::Message& message) {
    std::string text;
    EXPECT_TRUE(google::protobuf::util::MessageToJsonString(message, &text).ok());
    return nlohmann::json::parse(text);
}

// The client's own checks of a record, where it checks one (it never receives a main stage's).
template <class M>
bool Accepted(const M& message) {
    // Decided at compile time by whether Check takes this message type, so the tests can pass the
    // reply of any mode. A type it does not take counts as accepted.
    if constexpr (requires { game::BattleRecords::Check(message); })
        return game::BattleRecords::Check(message);
    else
        return true;
}

// The modes have request types of their own with the same two fields, hence a template. The start
// cell goes in its own field and is not repeated in the path.
template <class Req>
Req TurnRequest(const battle::Route& route) {
    Req req;
    req.mutable_startpos()->set_x(route.start.x);
    req.mutable_startpos()->set_y(route.start.y);
    for (const auto& c : route.path) {
        auto* pos = req.add_movepath();
        pos->set_x(c.x);
        pos->set_y(c.y);
    }
    return req;
}

class BattleRulesTest : public SandboxFixture {
protected:
    // An assertion inside StartSample returns from that function alone. This wrapper carries its
    // failure on, so the test body does not run on an account that was not set up.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartSample()); }

    // Gives a copy, so changes to it count once they are passed to Keep. Call it while a battle is
    // on: indexing a missing entry creates it, and a later check that the battle is gone would
    // then find one.
    std::optional<battle::Battle> Kept() { return localserver::BattleFromJson(sandbox->State().extra["battle"]); }
    // Replaces the battle in progress, which lets a test set up a board or a charge that play
    // would rarely give.
    void Keep(const battle::Battle& b) { sandbox->State().extra["battle"] = localserver::BattleJson(b); }
    void PlentyOfEnergy() { State<Proto::CmdLoadStageDataRspMsg>().set_energy(10000); }

    sandboxtest::Answer<Proto::CmdStartGameplayChallengeRspMsg> StartChallenge(int32_t stage) {
        // Refills the energy before the request, so a start made this way does not fail for lack
        // of it. A test about too little energy has to build its own request.
        PlentyOfEnergy();
        Proto::CmdStartGameplayChallengeReqMsg req;
        req.set_teamid(1);
        req.set_challengestageid(stage);
        return Send<Proto::CmdStartGameplayChallengeRspMsg>(CmdCode::StartGameplayChallenge, req);
    }
    sandboxtest::Answer<Proto::CmdGameTurnChallengeRspMsg> ChallengeTurn(const battle::Route& route) {
        return Send<Proto::CmdGameTurnChallengeRspMsg>(CmdCode::GameTurnChallenge, TurnRequest<Proto::CmdGameTurnReqMsg>(route));
    }
    // Plays the challenge in progress to its end by routes that clear something.
    sandboxtest::Answer<Proto::CmdGameTurnChallengeRspMsg> WinChallenge() {
        // Stays an empty answer if no route is found at all; callers therefore check the result.
        sandboxtest::Answer<Proto::CmdGameTurnChallengeRspMsg> turn;
        // The bound stops a battle that would not end; the last answer then still has the result
        // -1, and the caller's check for a win fails.
        for (int n = 0; n < 200; ++n) {
            // Searched anew each round on the kept board, because the turn before has changed it.
            // A route that makes one group is preferred, then one that makes two.
            auto route = RouteMaking(Kept()->board, 1);
            if (!route) route = RouteMaking(Kept()->board, 2);
            EXPECT_TRUE(route);
            // The fatal assertions need a function that returns nothing, so this one records the
            // failure and leaves the loop by hand.
            if (!route) break;
            turn = ChallengeTurn(*route);
            EXPECT_EQ(turn.code, 0);
            if (turn.reply.result() != -1) break;
        }
        return turn;
    }
};

// ---- every mode's records ------------------------------------------------------------------

// One battle's records from its start on, replayed on the board and the fighters.
class Referee {
public:
    // Takes the board from whichever field the start has: falling columns, placed beads, or
    // neither for a battle without a board. With `columns` the board, if there is one, must come
    // as columns; otherwise it must not.
    Referee(const nlohmann::json& start, bool columns) {
        std::string fault;
        if (start.contains("fallBeads"))
            board = testsupport::BoardModel::FromFalls(start["fallBeads"], &fault);
        else if (start.contains("beads"))
            board = testsupport::BoardModel::FromBeads(start["beads"], &fault);
        hasBoard = start.contains("fallBeads") || start.contains("beads");
        EXPECT_EQ(fault, "");
        EXPECT_EQ(hasBoard && columns, start.contains("fallBeads"));
        if (hasBoard) EXPECT_FALSE(board.HasLine()) << "the start board holds a line";
        // A start without a battlefield gives an empty object, so the fighters begin with nobody
        // instead of throwing.
        fighters = testsupport::HitPoints(start.value("battlefield", nlohmann::json::object()));
    }
    // A turn's reply after `route` (none for a trial turn); its result.
    int Turn(const std::optional<battle::Route>& route, const nlohmann::json& reply, bool firstStepOnly = false) {
        if (route) {
            std::vector<testsupport::Cell> cells{{route->start.x, route->start.y}};
            for (const auto& c : route->path) cells.push_back({c.x, c.y});
            // Dragged before the actions are applied, because they clear groups that exist once
            // the beads have been moved.
            EXPECT_EQ(board.Drag(cells), "");
        }
        const auto& actions = reply.value("boardActions", nlohmann::json::array());
        if (firstStepOnly) {
            EXPECT_LE(actions.size(), 1u);
        } else {
            for (const auto& action : actions) EXPECT_EQ(board.Apply(action), "");
            if (hasBoard) EXPECT_FALSE(board.HasLine()) << "the turn left a line at rest";
        }
        // The hit points follow from the replies alone, never from the sandbox's state, so a sum
        // that does not add up is noticed here.
        for (const auto& action : reply.value("battleActions", nlohmann::json::array())) EXPECT_EQ(fighters.Apply(action), "");
        fighters.Join(reply);
        // A reply without the field counts as -1, a battle that goes on. The check for survivors
        // on both sides is made when the field is really there.
        const int result = reply.value("result", -1);
        if (result == 1) EXPECT_FALSE(fighters.EnemiesLeft()) << "a win with an enemy standing";
        if (result == -1 && reply.contains("result")) EXPECT_TRUE(fighters.EnemiesLeft() && fighters.FriendsLeft());
        // Any result other than 1 and -1 is taken as a loss, which requires that no hero is left.
        if (result != 1 && result != -1) EXPECT_FALSE(fighters.FriendsLeft()) << "a loss with a hero standing";
        return result;
    }

    testsupport::BoardModel board;
    testsupport::HitPoints fighters;
    bool hasBoard = false;
};

TEST_F(BattleRulesTest, AThousandSeededRoutesInEveryModeAnswerRecordsTheClientAcceptsAndThatAddUp) {
    // A fixed seed gives the same routes on every run, so a failing battle can be found again by
    // its number in the trace.
    std::mt19937_64 random(2026);
    int routes = 0;
    std::map<std::string, int> endings;
    // Goes by turns played and not by battles. The modes take turns by remainder, so battle 9 is
    // of mode 2; trial turns are not added to the count.
    for (int battleNo = 0; routes < 1000; ++battleNo) {
        const int mode = battleNo % 7;
        SCOPED_TRACE("battle " + std::to_string(battleNo) + " of mode " + std::to_string(mode));
        // Done for each battle, since starts use up energy and a thousand turns take many of them.
        PlentyOfEnergy();
        // A battle's turns until its end, or a few dozen (the next start replaces it).
        auto play = [&](auto start, auto turn, const char* name, bool firstStepOnly = false) {
            // An assertion in here leaves the lambda and not the test; the check after the switch
            // ends the test.
            ASSERT_EQ(start.code, 0) << name;
            ASSERT_TRUE(Accepted(start.reply)) << name;
            // The guide battles are the ones whose start board comes as falling columns, and they
            // are told apart by this name.
            Referee referee(Json(start.reply), std::string(name) == "guide");
            for (int n = 0; n < 40 && routes < 1000; ++n) {
                // Drawn without a look at the board, so turns that clear nothing come up as well
                // as those that do.
                const battle::Route route = RandomRoute(random);
                auto answer = turn(route);
                ASSERT_EQ(answer.code, 0) << name << " turn " << n;
                ++routes;
                ASSERT_TRUE(Accepted(answer.reply)) << name << " turn " << n;
                const int result = referee.Turn(route, Json(answer.reply), firstStepOnly);
                if (result != -1) {
                    ++endings[std::string(name) + (result == 1 ? " won" : " lost")];
                    // No further turn may be sent, since the sandbox refuses one after the end.
                    return;
                }
            }
        };
        switch (mode) {
            case 0: {
                // The stage after the last one won, held at 5: with 3 won it is 4, and with 5 won
                // it stays 5 instead of asking for a sixth.
                const int32_t next = State<Proto::CmdLoadStageDataRspMsg>().challengestageid() + 1;
                play(
                    StartChallenge(std::min(next, 5)), [&](const battle::Route& r) { return ChallengeTurn(r); }, "challenge");
                break;
            }
            case 1: {
                Proto::CmdStartGameplayDungeonReqMsg req;
                req.set_teamid(1);
                req.set_dungeonstageid(1001);
                play(
                    Send<Proto::CmdStartGameplayDungeonRspMsg>(CmdCode::StartGameplayDungeon, req),
                    [&](const battle::Route& r) {
                        return Send<Proto::CmdGameTurnDungeonRspMsg>(CmdCode::GameTurnDungeon, TurnRequest<Proto::CmdGameTurnReqMsg>(r));
                    },
                    "dungeon");
                break;
            }
            case 2: {
                Proto::CmdStartGameplayGuideReqMsg req;
                req.set_teamid(1);
                // Battles of this mode are 2, 9, 16, 23 and 30, which gives guides 3, 5, 2, 4 and
                // 1. Seven and five share no factor, so all five get their turn if the run is long
                // enough.
                req.set_guidebattleid(1 + battleNo % 5);
                play(
                    Send<Proto::CmdStartGameplayGuideRspMsg>(CmdCode::StartGameplayGuide, req),
                    [&](const battle::Route& r) {
                        return Send<Proto::CmdGameTurnGuideRspMsg>(CmdCode::GameTurnGuide,
                                                                   TurnRequest<Proto::CmdGameTurnGuideReqMsg>(r));
                    },
                    "guide");
                break;
            }
            case 3: {
                Proto::CmdStartGameplayTrainCombatReqMsg req;
                // Alternates between teams 2 and 1, since the numbers of this mode's battles (3,
                // 10, 17) are odd and even in turn.
                req.set_teamid(battleNo % 2 + 1);
                play(
                    Send<Proto::CmdStartGameplayTrainCombatRspMsg>(CmdCode::StartGameplayTrainCombat, req),
                    [&](const battle::Route& r) {
                        return Send<Proto::CmdGameTurnTrainCombatRspMsg>(CmdCode::GameTurnTrainCombat,
                                                                         TurnRequest<Proto::CmdGameTurnReqMsg>(r));
                    },
                    "training");
                break;
            }
            case 4:
                play(
                    Send<Proto::CmdStartGameplayComboChallengeRspMsg>(CmdCode::StartGameplayComboChallenge),
                    [&](const battle::Route& r) {
                        return Send<Proto::CmdGameTurnComboChallengeRspMsg>(
                            CmdCode::GameTurnComboChallenge, TurnRequest<Proto::CmdGameTurnComboChallengeReqMsg>(r));
                    },
                    "combo");
                break;
            case 5: {
                Proto::CmdStartGameplayReqMsg req;
                req.set_teamid(1);
                // Battles 5, 12, 19 and 26 ask for stages 2, 1, 4 and 3.
                req.set_stageid(1 + battleNo % 4);
                play(
                    Send<Proto::CmdStartGameplayRspMsg>(CmdCode::StartGameplay, req),
                    [&](const battle::Route& r) {
                        return Send<Proto::CmdGameTurnRspMsg>(CmdCode::GameTurn, TurnRequest<Proto::CmdGameTurnReqMsg>(r));
                    },
                    "main stage");
                break;
            }
            // Sets the floor reached by hand instead of climbing to it: battle 6 sets 1 and battle
            // 13 sets 3, so different floors are played whatever the earlier trials brought.
            case 6: {
                // The trial plays itself: its turns count no route; a won floor climbs.
                State<Proto::CmdLoadTrainDataRspMsg>().set_trialstageid(battleNo % 5);
                Proto::CmdStartGameplayTrialReqMsg req;
                req.set_teamid(1);
                auto start = Send<Proto::CmdStartGameplayTrialRspMsg>(CmdCode::StartGameplayTrial, req);
                ASSERT_EQ(start.code, 0);
                ASSERT_TRUE(game::BattleRecords::Check(start.reply));
                // Trial starts carry no board, so the referee follows the fighters alone.
                Referee referee(Json(start.reply), false);
                int result = -1;
                // Allows far more turns than the other modes get, because a trial must come to its
                // end here and is not dropped halfway.
                for (int n = 0; n < 200 && result == -1; ++n) {
                    auto turn = Send<Proto::CmdGameTurnTrialRspMsg>(CmdCode::GameTurnTrial);
                    ASSERT_EQ(turn.code, 0);
                    result = referee.Turn(std::nullopt, Json(turn.reply));
                }
                ASSERT_NE(result, -1) << "a trial that never ends";
                ++endings[result == 1 ? "trial won" : "trial lost"];
                break;
            }
        }
        // Catches a fatal failure inside the play lambda, which would otherwise go on with the
        // next battle.
        if (HasFatalFailure()) return;
    }
    // Guards against a run in which the turns are all accepted but nothing is ever decided.
    // Indexing a missing name gives 0, so one win in one of the three modes is enough.
    EXPECT_GT(endings["challenge won"] + endings["dungeon won"] + endings["guide won"], 0) << "no battle was won";
    EXPECT_GT(endings.count("trial won") + endings.count("trial lost"), 0u);
}

TEST_F(BattleRulesTest, EveryStartTakesTheSavedTeamAndTheTablesMonsters) {
    const auto start = StartChallenge(1);
    ASSERT_EQ(start.code, 0);
    const auto& field = start.reply.battlefield();
    const auto& heroes = State<Proto::CmdLoadHeroDataRspMsg>();
    // The first team in the list is the one that StartChallenge asks for as team 1.
    const auto& team = heroes.heroteams(0);
    ASSERT_EQ(field.friends_size(), team.heroorder_size());
    for (int i = 0; i < field.friends_size(); ++i) {
        const auto* hero = localserver::FindHero(sandbox->State(), team.heroorder(i));
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(field.friends(i).heroid(), hero->heroid());
        EXPECT_EQ(field.friends(i).level(), hero->level());
        // Fighter ids follow the place in the team and start at 1; they are not hero ids or uids.
        EXPECT_EQ(field.friends(i).id(), i + 1);
    }
    // The leader's equipment raises its attack above its level's.
    EXPECT_GT(field.friends(0).attack(), 0);
    ASSERT_EQ(field.leaderskills_size(), 1);
    // The owner is given as a fighter id, so 1 is the first hero of the team.
    EXPECT_EQ(field.leaderskills(0).ownerid(), 1);
    EXPECT_EQ(field.leaderskills(0).skillid(), 11);
    // Stage 1 (difficulty 1): one wave of three monsters of formation 1 at their level.
    ASSERT_EQ(field.enemies_size(), 3);
    EXPECT_EQ(field.enemies(0).monsterid(), 2001);
    EXPECT_EQ(field.enemies(0).level(), 5);
    // Level 5 is four levels above the first, each worth 50: 900 + 200 = 1100.
    EXPECT_EQ(field.enemies(0).maxhp(), 900 + 4 * 50);
    // Enemies count from an offset of their own, so an id alone tells which side a fighter is on.
    EXPECT_EQ(field.enemies(0).id(), localserver::kFirstEnemyId);
    // StartChallenge sets 10000 just before the request, and the start takes 10, which leaves
    // 9990.
    EXPECT_EQ(State<Proto::CmdLoadStageDataRspMsg>().energy(), 10000 - 10) << "the stage's energy";
}

TEST_F(BattleRulesTest, ARouteMatchingNothingClearsNothingAndTheHeroesDealNothing) {
    ASSERT_EQ(StartChallenge(1).code, 0);
    // Copied before the turn, which replaces the kept battle.
    const auto before = *Kept();
    // Asks for a drag after which the board holds no group.
    const auto route = RouteMaking(before.board, 0);
    ASSERT_TRUE(route);
    const auto turn = ChallengeTurn(*route);
    ASSERT_EQ(turn.code, 0);
    EXPECT_EQ(turn.reply.boardactions_size(), 0);
    // Heroes count from 1 and enemies lie above 100, so the enemies may strike in this turn but no
    // hero may.
    for (const auto& action : turn.reply.battleactions()) EXPECT_GT(action.actor(), 100) << "a hero acted";
    battle::Board dragged = before.board;
    // Drag changes the board it is given, so a copy makes the move. Equality with the kept board
    // then shows that beads were moved but none cleared or refilled.
    ASSERT_TRUE(battle::Drag(dragged, route->start, route->path));
    EXPECT_EQ(Kept()->board, dragged) << "the board is the dragged one";
    for (size_t i = 0; i < before.enemies.size(); ++i) EXPECT_EQ(Kept()->enemies[i].hp, before.enemies[i].hp);
}

TEST_F(BattleRulesTest, TwoCombosDealTheComboRatedAttackTheClientShowsLessTheDefence) {
    ASSERT_EQ(StartChallenge(1).code, 0);
    // Moving the fire bead at (2, 3) down makes a row of fire below and a row of life where it
    // was: two groups at once.
    battle::Battle b = *Kept();
    // The swap of (2, 3) and (2, 2) turns 116245 into 111245 and 451663 into 456663: a fire row at
    // y = 2 and a life row at y = 3.
    const char* rows[] = {"345634", "451663", "116245", "632451", "254132"};
    for (int y = 0; y < battle::kHeight; ++y)
        for (int x = 0; x < battle::kWidth; ++x) b.board.At({x, y}).element = rows[battle::kHeight - 1 - y][x] - '0';
    // The groups of this turn have to come from the drag, so the board must be at rest before it.
    ASSERT_FALSE(battle::HasLine(b.board));
    // The sandbox plays the turn from its kept state, so the board laid out here must be stored
    // before the request.
    Keep(b);
    const battle::Route route{{2, 3}, {{2, 2}}};
    battle::Board dragged = b.board;
    ASSERT_TRUE(battle::Drag(dragged, route.start, route.path));
    ASSERT_EQ(battle::Groups(dragged).size(), 2u);

    const auto turn = ChallengeTurn(route);
    ASSERT_EQ(turn.code, 0);
    // The rates the client adds up while it replays the cascade: each fire group powers the
    // fire hero, and the turn's combo is every group cleared.
    std::string fault;
    // Built from the board after the drag, so the model needs no drag of its own and can apply the
    // actions at once.
    testsupport::BoardModel model = testsupport::BoardModel::FromBeads(Json([&] {
                                                                           Proto::CmdStartGameplayChallengeRspMsg m;
                                                                           dragged.ToWire(m.mutable_beads());
                                                                           return m;
                                                                       }())["beads"],
                                                                       &fault);
    ASSERT_EQ(fault, "");
    const battle::Fighter& hero = b.friends[0];
    // The rate below adds up fire groups, which is right for a hero of element 1.
    ASSERT_EQ(hero.data.element(), 1);
    double rate = 0;
    int combo = 0;
    for (const auto& action : turn.reply.boardactions()) {
        // Read before the action is applied: afterwards the cleared cells hold other beads and the
        // element of a group could no longer be told.
        const auto shownRows = model.Rows();
        for (const auto& group : action.elibeadgroups()) {
            // Counts groups of all elements, those of later falls included, while the rate grows
            // by the hero's own element alone.
            ++combo;
            // One bead is enough, since a group is of one element.
            const auto& cell = group.beads(0);
            // The model's rows start at the top, so a bead at y = 3 is in row 4 - 3 = 1.
            if (shownRows[static_cast<size_t>(battle::kHeight - 1 - cell.y())][static_cast<size_t>(cell.x())] == '1')
                rate += game::AttackValues::BeadPower(hero.data.mulstrengthen(), group.beads_size(), 0).rate;
        }
        ASSERT_EQ(model.Apply(Json(action)), "");
    }
    // The two groups laid out above are certain; the random refill may add more, so the number is
    // a lower bound.
    ASSERT_GE(combo, 2);
    const auto comboRate = game::AttackValues::ComboRate(hero.data.combostrengthen(), hero.data.combobonus(), combo);
    ASSERT_TRUE(comboRate && *comboRate > 1) << "two combos raise the rate";
    // The number shown comes from the buffed attack, the bead rate and the combo rate. The defence
    // is not in it yet and is taken off in the next step.
    const int32_t shown = game::AttackValues::Shown(battle::Buffed(b, hero, 1, hero.data.attack()), rate, *comboRate);
    const battle::Fighter& enemy = b.enemies[0];
    // A blow takes no more than the enemy has left: with 200 hit points, a blow of 300 is reported
    // as 200. Both values are from before the turn.
    const int32_t dealt = std::min(enemy.hp, battle::BlowDamage(shown, enemy.data.defense()));
    bool struck = false;
    for (const auto& action : turn.reply.battleactions()) {
        // Other heroes and the enemies act in the same turn, and their blows follow other rates.
        if (action.actor() != hero.Id()) continue;
        ASSERT_EQ(action.attacksteps_size(), 1);
        EXPECT_EQ(action.attacksteps(0).targets(0).target(), enemy.Id());
        // A change of hit points is negative when the target loses them.
        EXPECT_EQ(action.attacksteps(0).targets(0).difhp(), -dealt) << "shown " << shown;
        struck = true;
    }
    // Without this a turn in which the hero never acted would pass, as the loop would have
    // compared nothing.
    EXPECT_TRUE(struck) << "the fire hero did not strike";
    EXPECT_GT(shown, hero.data.attack()) << "the combo rate shows in the blow";
}

// ---- each mode's end ------------------------------------------------------------------------

TEST_F(BattleRulesTest, AWonChallengeGrantsItsStageRewardsOnceAndRaisesTheLadder) {
    ASSERT_EQ(StartChallenge(1).code, 0);
    // Read after the start and before the win, so the difference is what the winning turn paid.
    const int64_t gold = localserver::CurrencyOf(sandbox->State(), 4);
    const auto won = WinChallenge();
    ASSERT_EQ(won.reply.result(), 1);
    EXPECT_EQ(won.reply.challengestageid(), 1);
    EXPECT_EQ(State<Proto::CmdLoadStageDataRspMsg>().challengestageid(), 1);
    // Reward group 101: 1000 gold and 50 player experience.
    ASSERT_EQ(won.reply.rewards_size(), 2);
    EXPECT_EQ(localserver::CurrencyOf(sandbox->State(), 4), gold + 1000);
    // The new amount must also be pushed to the client and not just be changed in the state.
    EXPECT_FALSE(won.Pushes<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency).empty());
    EXPECT_FALSE(sandbox->State().extra.contains("battle")) << "the battle is over";
    // A step to a neighbouring cell is a proper drag, so the refusal comes from there being no
    // battle.
    EXPECT_EQ(ChallengeTurn({{0, 0}, {{1, 0}}}).code, localserver::SandboxError::kNotReached) << "a turn after the end";
    // With stage 1 won the next one is 2, so 3 is still closed; the line below shows that 2 is
    // open.
    EXPECT_EQ(StartChallenge(3).code, localserver::SandboxError::kNotReached) << "a stage beyond the next";
    EXPECT_EQ(StartChallenge(2).code, 0);
}

TEST_F(BattleRulesTest, EachModesRefusalsNameTheirCause) {
    struct Case {
        const char* what;
        // A function, so that nothing is sent while the list is built. The cases run in the loop
        // at the end, in this order and on one account, and what one changes is still there for
        // the next.
        std::function<int16_t()> send;
        int16_t code;
    };
    const std::vector<Case> cases = {
        {"a turn without a battle",
         [this] { return ChallengeTurn({{0, 0}, {{1, 0}}}).code; }, localserver::SandboxError::kNotReached},
        {"a stage the table lacks", [this] { return StartChallenge(99).code; }, localserver::SandboxError::kWrongParam},
        {"too little energy",
         [this] {
             Proto::CmdStartGameplayChallengeReqMsg req;
             req.set_teamid(1);
             req.set_challengestageid(1);
             // Sent without StartChallenge, which would fill the energy up again.
             State<Proto::CmdLoadStageDataRspMsg>().set_energy(3);
             return Send<Proto::CmdStartGameplayChallengeRspMsg>(CmdCode::StartGameplayChallenge, req).code;
         },
         701},
        {"a team the account lacks",
         [this] {
             // The case before left 3 energy. Without a refill the start could be refused for that
             // instead of for the team.
             PlentyOfEnergy();
             Proto::CmdStartGameplayChallengeReqMsg req;
             req.set_teamid(7);
             req.set_challengestageid(1);
             return Send<Proto::CmdStartGameplayChallengeRspMsg>(CmdCode::StartGameplayChallenge, req).code;
         },
         localserver::SandboxError::kWrongParam},
        {"a dungeon stage not open",
         [this] {
             Proto::CmdStartGameplayDungeonReqMsg req;
             req.set_teamid(1);
             req.set_dungeonstageid(1003);
             return Send<Proto::CmdStartGameplayDungeonRspMsg>(CmdCode::StartGameplayDungeon, req).code;
         },
         localserver::SandboxError::kNotReached},
        {"a lesson not open",
         [this] {
             Proto::CmdStartGameplayFormLessonReqMsg req;
             req.set_formlessonid(2);
             return Send<Proto::CmdStartGameplayFormLessonRspMsg>(CmdCode::StartGameplayFormLesson, req).code;
         },
         localserver::SandboxError::kNotReached},
        {"a drag that is none",
         [this] {
             StartChallenge(1);
             // The two cells are three apart both ways, so this is a jump and not a step; the
             // battle itself is on.
             return ChallengeTurn({{0, 0}, {{3, 3}}}).code;
         },
         localserver::SandboxError::kWrongParam},
        {"a front skill not charged",
         [this] {
             // A new battle, whose skills have not been charged by any turn.
             StartChallenge(1);
             Proto::CmdUseFrontSkillReqMsg req;
             req.set_id(3);
             return Send<Proto::CmdUseFrontSkillRspMsg>(CmdCode::UseFrontSkill, req).code;
         },
         localserver::SandboxError::kNotReached},
        {"an aim at nobody",
         [this] {
             StartChallenge(1);
             Proto::CmdAimTargetReqMsg req;
             req.set_targetid(555);
             return Send<Proto::CmdAimTargetRspMsg>(CmdCode::AimTarget, req).code;
         },
         localserver::SandboxError::kWrongParam},
        {"a quick pass with none left",
         [this] {
             State<Proto::CmdLoadTrainDataRspMsg>().set_trialquickpasscount(2);
             return Send<Proto::CmdQuickPassTrialRspMsg>(CmdCode::QuickPassTrial).code;
         },
         2001},
        {"a trial above the last floor",
         [this] {
             State<Proto::CmdLoadTrainDataRspMsg>().set_trialstageid(5);
             Proto::CmdStartGameplayTrialReqMsg req;
             req.set_teamid(1);
             return Send<Proto::CmdStartGameplayTrialRspMsg>(CmdCode::StartGameplayTrial, req).code;
         },
         localserver::SandboxError::kNotReached},
    };
    // Each case is checked even if an earlier one failed, and is named in the message.
    for (const Case& c : cases) EXPECT_EQ(c.send(), c.code) << c.what;
}

TEST_F(BattleRulesTest, ADungeonWinRecordsItsConditionsItsCountAndItsRewards) {
    PlentyOfEnergy();
    Proto::CmdStartGameplayDungeonReqMsg req;
    req.set_teamid(1);
    req.set_dungeonstageid(1002);
    req.set_useitem(true);
    // The ticket is taken by the start, not by the win, so the count is compared right after the
    // start.
    const int64_t tickets = localserver::ItemCount(sandbox->State(), 11);
    ASSERT_EQ(Send<Proto::CmdStartGameplayDungeonRspMsg>(CmdCode::StartGameplayDungeon, req).code, 0);
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 11), tickets - 1);
    sandboxtest::Answer<Proto::CmdGameTurnDungeonRspMsg> turn;
    for (int n = 0; n < 200; ++n) {
        // Each turn clears one group, found on the board as it stands after the turn before.
        auto route = RouteMaking(Kept()->board, 1);
        ASSERT_TRUE(route);
        turn = Send<Proto::CmdGameTurnDungeonRspMsg>(CmdCode::GameTurnDungeon, TurnRequest<Proto::CmdGameTurnReqMsg>(*route));
        ASSERT_EQ(turn.code, 0);
        if (turn.reply.result() != -1) break;
    }
    ASSERT_EQ(turn.reply.result(), 1);
    ASSERT_EQ(turn.reply.condition_size(), 3);
    EXPECT_TRUE(turn.reply.condition(0)) << "every monster down";
    EXPECT_FALSE(turn.reply.rewards().empty());
    const auto& dungeon = State<Proto::CmdLoadDungeonDataRspMsg>();
    // The flag makes sure that the stage was found in the list; the loop alone would say nothing
    // about a missing one.
    bool recorded = false;
    for (const auto& stage : dungeon.stages())
        if (stage.dungeonstageid() == 1002) {
            recorded = stage.passed();
            EXPECT_EQ(stage.condition_size(), 3);
        }
    EXPECT_TRUE(recorded);
    for (const auto& count : dungeon.counts())
        if (count.dungeonid() == 1) EXPECT_EQ(count.count(), 2) << "one more entry of the gold dungeon today";
}

TEST_F(BattleRulesTest, ATrialFloorPlaysItselfAndAWinClimbsOneFloorWithItsFirstPassRewards) {
    Proto::CmdStartGameplayTrialReqMsg req;
    req.set_teamid(1);
    const auto start = Send<Proto::CmdStartGameplayTrialRspMsg>(CmdCode::StartGameplayTrial, req);
    ASSERT_EQ(start.code, 0);
    EXPECT_EQ(start.reply.battlefield().enemies_size(), 9) << "floor 3: its whole formation";
    sandboxtest::Answer<Proto::CmdGameTurnTrialRspMsg> turn;
    for (int n = 0; n < 200; ++n) {
        // No route is sent, as the sandbox moves both sides itself in this mode.
        turn = Send<Proto::CmdGameTurnTrialRspMsg>(CmdCode::GameTurnTrial);
        ASSERT_EQ(turn.code, 0);
        if (turn.reply.result() != -1) break;
    }
    ASSERT_EQ(turn.reply.result(), 1) << "the played account's team climbs floor 3";
    // The record holds the floor just won, not the next one to play.
    EXPECT_EQ(State<Proto::CmdLoadTrainDataRspMsg>().trialstageid(), 3);
    EXPECT_EQ(turn.reply.rewards_size(), 2) << "reward group 403";
    // The player's own ranking row has to follow the climb.
    EXPECT_EQ(State<Proto::CmdLoadTrialRankingRspMsg>().selfrank().stageid(), 3);
}

TEST_F(BattleRulesTest, TrainingCombatScoresItsDamageUntilTheHeroesFallAndPaysForIt) {
    Proto::CmdStartGameplayTrainCombatReqMsg req;
    req.set_teamid(1);
    const auto start = Send<Proto::CmdStartGameplayTrainCombatRspMsg>(CmdCode::StartGameplayTrainCombat, req);
    ASSERT_EQ(start.code, 0);
    ASSERT_EQ(start.reply.battlefield().enemies_size(), 1);
    sandboxtest::Answer<Proto::CmdGameTurnTrainCombatRspMsg> turn;
    int64_t dealt = 0;
    int turns = 0;
    for (; turns < 50; ++turns) {
        auto route = RouteMaking(Kept()->board, 1);
        ASSERT_TRUE(route);
        turn = Send<Proto::CmdGameTurnTrainCombatRspMsg>(CmdCode::GameTurnTrainCombat, TurnRequest<Proto::CmdGameTurnReqMsg>(*route));
        ASSERT_EQ(turn.code, 0);
        for (const auto& action : turn.reply.battleactions())
            if (action.actor() < localserver::kFirstEnemyId)
                for (const auto& step : action.attacksteps())
                    for (const auto& t : step.targets()) dealt -= t.difhp();
        if (turn.reply.result() != -1) break;
    }
    EXPECT_EQ(turn.reply.result(), battle::kLost) << "the opponent outlasts the heroes";
    // The loop breaks before it counts the last turn, so this allows twelve turns at most.
    EXPECT_LT(turns, 12) << "its blows grow each round";
    ASSERT_EQ(turn.reply.rewards_size(), 2);
    // Whole-number division drops the half: a score of 1001 pays 500.
    EXPECT_EQ(turn.reply.rewards(0).rewardnum(), dealt / 2) << "gold of half the score";
    // The ranking keeps the better of the account's earlier 45000 and this score, so a weaker run
    // must not lower it.
    EXPECT_EQ(State<Proto::CmdLoadCombatRankingRspMsg>().selfrank().score(), std::max<int64_t>(45000, dealt));
}

TEST_F(BattleRulesTest, AFirstPassedLessonPaysItsScrollsAndOpensTheNextOnce) {
    Proto::CmdStartGameplayFormLessonReqMsg start;
    start.set_formlessonid(1);
    ASSERT_EQ(Send<Proto::CmdStartGameplayFormLessonRspMsg>(CmdCode::StartGameplayFormLesson, start).code, 0);
    // Kept for the second attempt further down, which starts the same lesson and plays the same
    // move on it.
    const auto route = RouteMaking(Kept()->board, 1);
    ASSERT_TRUE(route) << "lesson 1 has a move that clears three";
    // Counted before the move, since passing the lesson pays at once.
    const int64_t scrolls = localserver::ItemCount(sandbox->State(), 10);
    auto turn = Send<Proto::CmdGameTurnFormLessonRspMsg>(CmdCode::GameTurnFormLesson,
                                                         TurnRequest<Proto::CmdGameTurnFormLessonReqMsg>(*route));
    ASSERT_EQ(turn.code, 0);
    EXPECT_EQ(turn.reply.result(), 1);
    ASSERT_EQ(turn.reply.boardactions_size(), 1);
    EXPECT_EQ(turn.reply.boardactions(0).fallbeads_size(), 0) << "a lesson board does not refill";
    ASSERT_EQ(turn.reply.rewards_size(), 1);
    EXPECT_EQ(localserver::ItemCount(sandbox->State(), 10), scrolls + 5);
    // The value is the lesson now open, so it goes from 1 to 2 here and must not go further when
    // lesson 1 is passed again.
    EXPECT_EQ(State<Proto::CmdLoadTrainDataRspMsg>().formlessonid(), 2);

    // Again: passed, but nothing more.
    ASSERT_EQ(Send<Proto::CmdStartGameplayFormLessonRspMsg>(CmdCode::StartGameplayFormLesson, start).code, 0);
    turn = Send<Proto::CmdGameTurnFormLessonRspMsg>(CmdCode::GameTurnFormLesson, TurnRequest<Proto::CmdGameTurnFormLessonReqMsg>(*route));
    EXPECT_EQ(turn.reply.result(), 1);
    EXPECT_EQ(turn.reply.rewards_size(), 0);
    EXPECT_EQ(State<Proto::CmdLoadTrainDataRspMsg>().formlessonid(), 2);

    // A move that clears nothing does not pass.
    ASSERT_EQ(Send<Proto::CmdStartGameplayFormLessonRspMsg>(CmdCode::StartGameplayFormLesson, start).code, 0);
    // Searched on the lesson just started again, because the move before has emptied cells of the
    // last one.
    const auto nothing = RouteMaking(Kept()->board, 0);
    ASSERT_TRUE(nothing);
    turn = Send<Proto::CmdGameTurnFormLessonRspMsg>(CmdCode::GameTurnFormLesson, TurnRequest<Proto::CmdGameTurnFormLessonReqMsg>(*nothing));
    // A move that clears nothing answers 0, which is neither a pass nor the -1 of a battle that
    // goes on.
    EXPECT_EQ(turn.reply.result(), 0);
    EXPECT_EQ(turn.reply.boardactions_size(), 0);
}

TEST_F(BattleRulesTest, AFrontSkillChangesTheBoardWithoutALineAndStrikesWithTheNextTurn) {
    ASSERT_EQ(StartChallenge(1).code, 0);
    battle::Battle b = *Kept();
    // Points into the local copy of the battle, so the charge set through it reaches the sandbox
    // with Keep.
    battle::Fighter* owner = nullptr;
    for (auto& f : b.friends)
        if (f.data.has_frontskill()) owner = &f;
    ASSERT_NE(owner, nullptr) << "hero 1004 carries skill 33";
    // Fills the charge to the number that sets the skill off, instead of playing the turns that
    // would fill it.
    owner->data.mutable_frontskill()->set_energy(owner->data.frontskill().triggernum());
    const int32_t ownerId = owner->Id();
    Keep(b);
    Proto::CmdUseFrontSkillReqMsg use;
    use.set_id(ownerId);
    const auto used = Send<Proto::CmdUseFrontSkillRspMsg>(CmdCode::UseFrontSkill, use);
    ASSERT_EQ(used.code, 0);
    ASSERT_TRUE(game::BattleRecords::Check(used.reply));
    auto changed = battle::Board::FromWire(used.reply.beads());
    ASSERT_TRUE(changed);
    // The skill recolours beads without a turn, so no line may arise that nothing would clear.
    EXPECT_FALSE(battle::HasLine(*changed));
    int dark = 0;
    for (const auto& bead : changed->cells) dark += bead.element == 5 ? 1 : 0;
    // The local copy still has the board from before the skill, as the request changed the
    // sandbox's own.
    int darkBefore = 0;
    for (const auto& bead : b.board.cells) darkBefore += bead.element == 5 ? 1 : 0;
    // Not a strict comparison, so a random board that holds no dark bead passes too.
    EXPECT_LE(dark, darkBefore) << "dark beads turn light";
    // The first use emptied the charge, so the same request is now refused.
    EXPECT_EQ(Send<Proto::CmdUseFrontSkillRspMsg>(CmdCode::UseFrontSkill, use).code, localserver::SandboxError::kNotReached)
        << "the charge is spent";

    // Searched on the changed board, which the next turn starts from. A drag that clears nothing
    // keeps bead attacks out of the turn, so what the owner does in it comes from the skill.
    const auto route = RouteMaking(*changed, 0);
    ASSERT_TRUE(route);
    const auto turn = ChallengeTurn(*route);
    ASSERT_EQ(turn.code, 0);
    bool struck = false;
    for (const auto& action : turn.reply.battleactions())
        if (action.actor() == ownerId && action.has_frontskillaction()) struck = !action.frontskillaction().steps().empty();
    EXPECT_TRUE(struck) << "the skill acts with the turn after its use";
}

}  // namespace
