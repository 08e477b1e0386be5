// Turn end and battle end of each mode against the scripted server: the request with the
// drag, the 150 ms minimum, the replay in its order at the right time scale, the next turn or
// the end with its rewards, stored progress and result window; the trial playing itself.

#include <functional>
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdReward.pb.h"
#include "game/config/ConstGuide.h"
#include "game/core/Events.h"
#include "game/protocol/CmdCode.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/support/EventSpy.h"

using namespace battletest;
using game::GamePhase;
using game::Gameplay;
namespace CmdCode = game::CmdCode;
using testing::ElementsAre;

namespace {

const std::vector<std::string> kBoard = {"612345", "123456", "234561", "345612", "456123"};

Proto::RewardData Reward(int32_t type, int32_t param, int32_t num) {
    Proto::RewardData reward;
    reward.set_rewardtype(type);
    reward.set_rewardparam(param);
    reward.set_rewardnum(num);
    return reward;
}

// One attack of `actor` on `target`.
Proto::BattleAction Attack(int32_t actor, int32_t target, int32_t difHp, int32_t hp) {
    return Action(actor, {Step({Hit(target, difHp, hp)})});
}

class TurnTest : public BattleTest {
protected:
    TurnTest() { Connect(); }

    // Null (and the test failed) when it does not start.
    template <class Rsp>
    [[nodiscard]] Gameplay* Start(int32_t type, bool (Gameplay::*startUp)(const Rsp&),
                                  std::vector<Proto::BattleObjData> friends, std::vector<Proto::BattleObjData> enemies) {
        Rsp rsp;
        *rsp.mutable_beads() = Board(kBoard);
        *rsp.mutable_battlefield() = Field(std::move(friends), std::move(enemies));
        Gameplay* scene = StartBattle(type, startUp, rsp);
        if (scene) host.RunFrames(10, 50);
        return scene;
    }
    [[nodiscard]] Gameplay* StartChallenge() {
        return Start(game::ConstGameplay::BATTLE_TYPE_CHALLENGE, &Gameplay::StartUpChallenge,
                     {Hero(1, 0, 1001, 1), Hero(2, 1, 1002, 2)}, {Monster(100, 0), Monster(101, 1)});
    }
    // Drags the bottom-left bead one cell right and waits until the turn is over.
    [[nodiscard]] bool PlayTurn(Gameplay& scene, int32_t cmd, int turnsBefore = 0) {
        Drag(scene, {0, 0}, {{1, 0}});
        if (!host.RunUntilIo([&] { return server.Count(cmd) > turnsBefore; })) return false;
        return host.RunUntil([&] { return scene.phase == GamePhase::Prepare || !scene.inStage; }, 800, 16);
    }
    // The turn's cascade: the water triple of the bottom row once the drag made it, refilled.
    static Proto::BoardAction Cascade() {
        Proto::BoardAction action;
        *action.add_elibeadgroups() = Group({{0, 1}, {1, 1}, {2, 1}});
        *action.add_fallbeads() = Fall(0, {1});
        *action.add_fallbeads() = Fall(1, {2});
        *action.add_fallbeads() = Fall(2, {3});
        return action;
    }
    std::vector<int32_t> ResultsOf(const std::vector<game::RewardInfo>& rewards) {
        std::vector<int32_t> out;
        for (const auto& r : rewards) out.push_back(r.rewardNum);
        return out;
    }
    testsupport::EventSpy spy;
};

TEST_F(TurnTest, AChallengeTurnSendsThePathReplaysInOrderAndTheNextTurnBegins) {
    Proto::CmdGameTurnChallengeRspMsg reply;
    *reply.add_boardactions() = Cascade();
    *reply.add_battleactions() = Attack(1, 100, -300, 600);
    *reply.add_battleactions() = Attack(100, 1, -50, 950);
    reply.set_result(-1);
    server.Expect(CmdCode::GameTurnChallenge).Reply(0, reply);
    auto* const sceneStarted = StartChallenge();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    auto& field = *scene.battleField;

    Drag(scene, {0, 0}, {{1, 0}});
    const int64_t sent = host.Engine().ScaledTimeUs();
    ASSERT_TRUE(host.RunUntilIo([&] { return scene.BeadAt(0, 1) == nullptr; }));
    // The reply came at once; the cascade waited for 150 ms of game time.
    EXPECT_GE(host.Engine().ScaledTimeUs() - sent, 150000);
    EXPECT_LE(host.Engine().ScaledTimeUs() - sent, 170000);
    EXPECT_EQ(host.Engine().TimeScale(), 1.0f);  // the cascade plays at speed 1

    ASSERT_TRUE(host.RunUntil([&] { return scene.inAnimate; }, 300));
    EXPECT_EQ(host.Engine().TimeScale(), 2.0f);  // the battle actions at the play speed
    EXPECT_TRUE(flow->maskShown);
    ASSERT_TRUE(host.RunUntil([&] { return scene.phase == GamePhase::Prepare; }, 800));
    EXPECT_EQ(host.Engine().TimeScale(), 1.0f);
    EXPECT_FALSE(flow->maskShown);
    EXPECT_EQ(scene.round, 2);
    EXPECT_EQ(flow->shownRound, 2);
    EXPECT_EQ(field.GetCharacterById(100)->hp, 600);
    EXPECT_EQ(field.GetCharacterById(1)->hp, 950);
    EXPECT_EQ(field.GetCharacterById(2)->atkRate, 0.0);  // the next turn starts afresh
    EXPECT_FALSE(scene.comboInfo->ActiveSelf());

    const auto request = server.Received().back();
    Proto::CmdGameTurnReqMsg sentTurn;
    ASSERT_TRUE(sentTurn.ParseFromArray(request.body.data(), static_cast<int>(request.body.size())));
    EXPECT_EQ(sentTurn.startpos().x(), 0);
    EXPECT_EQ(sentTurn.startpos().y(), 0);
    ASSERT_EQ(sentTurn.movepath_size(), 1);
    EXPECT_EQ(sentTurn.movepath(0).x(), 1);
    EXPECT_EQ(sentTurn.movepath(0).y(), 0);
}

TEST_F(TurnTest, AWonChallengeListsItsRewardsAndRaisesOnlyAHigherStoredProgress) {
    world->challengeStageId = 4;
    Proto::CmdGameTurnChallengeRspMsg win;
    win.set_result(1);
    *win.add_rewards() = Reward(3, 1, 100);
    *win.add_rewards() = Reward(4, 10, 2);
    win.set_challengestageid(5);
    server.Expect(CmdCode::GameTurnChallenge).Reply(0, win);
    flow->rewards.push_back(game::RewardInfo::ValueOf(3, 1, 999));  // an earlier battle's
    auto* const sceneStarted = StartChallenge();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    ASSERT_TRUE(PlayTurn(scene, CmdCode::GameTurnChallenge));
    EXPECT_FALSE(scene.inStage);
    EXPECT_EQ(scene.phase, GamePhase::TurnEnd);
    EXPECT_EQ(flow->resultWindow, "UIBattleEndChallenge");
    EXPECT_EQ(flow->gameplayResult, 1);
    EXPECT_THAT(ResultsOf(flow->rewards), ElementsAre(100, 2));
    EXPECT_FALSE(flow->battleWindowOpen);
    EXPECT_EQ(world->challengeStageId, 5);
    EXPECT_EQ(spy.Count("OnChallengeStageChanged"), 1);
}

TEST_F(TurnTest, AChallengeWonAtTheStoredProgressLeavesIt) {
    world->challengeStageId = 5;
    Proto::CmdGameTurnChallengeRspMsg win;
    win.set_result(1);
    win.set_challengestageid(5);
    server.Expect(CmdCode::GameTurnChallenge).Reply(0, win);
    auto* const sceneStarted = StartChallenge();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    ASSERT_TRUE(PlayTurn(scene, CmdCode::GameTurnChallenge));
    EXPECT_EQ(world->challengeStageId, 5);
    EXPECT_EQ(spy.Count("OnChallengeStageChanged"), 0);
}

TEST_F(TurnTest, TrainingCombatEndsAsAWinWhateverItsResultAndCountsTheDamageDone) {
    Proto::CmdGameTurnTrainCombatRspMsg reply;
    *reply.add_battleactions() = Attack(1, 100, -300, 600);
    reply.set_result(0);
    *reply.add_rewards() = Reward(3, 1, 50);
    server.Expect(CmdCode::GameTurnTrainCombat).Reply(0, reply);
    auto* const sceneStarted = Start(game::ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, &Gameplay::StartUpTrainCombat,
                                     {Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    EXPECT_EQ(flow->totalDamage, 0);
    ASSERT_TRUE(PlayTurn(scene, CmdCode::GameTurnTrainCombat));
    EXPECT_EQ(flow->resultWindow, "UIBattleEnd");
    EXPECT_EQ(flow->gameplayResult, 1);
    EXPECT_THAT(ResultsOf(flow->rewards), ElementsAre(50));
    EXPECT_EQ(flow->totalDamage, 300);
    EXPECT_EQ(flow->shownScore, 300);
}

TEST_F(TurnTest, ADungeonWinMergesItsConditionsAndALossChangesNothing) {
    world->dungeonType = 2;
    world->dungeonStageId = 201;
    world->dungeonStages[201] = {201, true, {false, true, false}};
    Proto::CmdGameTurnDungeonRspMsg win;
    win.set_result(1);
    for (bool met : {true, false, true}) win.add_condition(met);
    server.Expect(CmdCode::GameTurnDungeon).Reply(0, win);
    auto* const sceneStarted = Start(game::ConstGameplay::BATTLE_TYPE_DUNGEON, &Gameplay::StartUpDungeon, {Hero(1, 0, 1001, 1)},
                                     {Monster(100, 0)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    ASSERT_TRUE(PlayTurn(scene, CmdCode::GameTurnDungeon));
    EXPECT_EQ(flow->resultWindow, "UIBattleEndDungeon");
    EXPECT_THAT(world->dungeonStages[201].conditions, ElementsAre(true, true, true));
    EXPECT_THAT(flow->conditions, ElementsAre(true, false, true));
    EXPECT_EQ(world->dungeonCounts[2], 1);

    // A win on a stage without a record stores a passed one with the reply's flags.
    world->dungeonStageId = 202;
    server.Expect(CmdCode::GameTurnDungeon).Reply(0, win);
    auto* const againStarted = Start(game::ConstGameplay::BATTLE_TYPE_DUNGEON, &Gameplay::StartUpDungeon, {Hero(1, 0, 1001, 1)},
                                     {Monster(100, 0)});
    ASSERT_NE(againStarted, nullptr);
    Gameplay& again = *againStarted;
    ASSERT_TRUE(PlayTurn(again, CmdCode::GameTurnDungeon, 1));
    EXPECT_TRUE(world->dungeonStages[202].passed);
    EXPECT_THAT(world->dungeonStages[202].conditions, ElementsAre(true, false, true));

    Proto::CmdGameTurnDungeonRspMsg loss;
    loss.set_result(2);
    *loss.add_rewards() = Reward(3, 1, 7);
    server.Expect(CmdCode::GameTurnDungeon).Reply(0, loss);
    auto* const thirdStarted = Start(game::ConstGameplay::BATTLE_TYPE_DUNGEON, &Gameplay::StartUpDungeon, {Hero(1, 0, 1001, 1)},
                                     {Monster(100, 0)});
    ASSERT_NE(thirdStarted, nullptr);
    Gameplay& third = *thirdStarted;
    ASSERT_TRUE(PlayTurn(third, CmdCode::GameTurnDungeon, 2));
    EXPECT_EQ(flow->gameplayResult, 2);
    EXPECT_TRUE(flow->rewards.empty());
    EXPECT_EQ(world->dungeonCounts[2], 2);
}

TEST_F(TurnTest, AFormLessonShowsOnlyTheFirstStepsGroupsAndEndsWhateverItsResult) {
    Proto::CmdGameTurnFormLessonRspMsg reply;
    reply.set_result(-1);
    for (int i = 0; i < 3; ++i) *reply.add_boardactions() = Cascade();
    *reply.add_rewards() = Reward(3, 1, 10);
    *reply.add_rewards() = Reward(3, 2, 20);
    server.Expect(CmdCode::GameTurnFormLesson).Reply(0, reply);
    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_FORM_LESSON);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    ASSERT_TRUE(scene.StartUpFormLesson(2));
    ASSERT_TRUE(PlayTurn(scene, CmdCode::GameTurnFormLesson));
    EXPECT_EQ(flow->resultWindow, "UIBattleEndLesson");
    EXPECT_EQ(flow->gameplayResult, -1);
    EXPECT_THAT(ResultsOf(flow->rewards), ElementsAre(10, 20));
    // The first step's group only, and no refill.
    EXPECT_EQ(scene.BeadAt(0, 1), nullptr);
    EXPECT_NE(scene.BeadAt(0, 2), nullptr);
    EXPECT_FALSE(scene.comboInfo->ActiveSelf());
}

TEST_F(TurnTest, AComboChallengeNeverEndsFromTheBoard) {
    Proto::CmdGameTurnComboChallengeRspMsg reply;
    *reply.add_boardactions() = Cascade();
    reply.set_combo(7);
    server.Expect(CmdCode::GameTurnComboChallenge).Reply(0, reply).Times(2);
    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Proto::CmdStartGameplayComboChallengeRspMsg start;
    *start.mutable_beads() = Board(kBoard);
    ASSERT_TRUE(scene.StartUpComboChallenge(start));
    ASSERT_TRUE(UntilPrepare(scene));
    ASSERT_TRUE(PlayTurn(scene, CmdCode::GameTurnComboChallenge));
    EXPECT_TRUE(scene.inStage);
    EXPECT_EQ(scene.phase, GamePhase::Prepare);
    EXPECT_EQ(flow->shownCombo, 1);  // counted from the groups, not from the reply's combo
    EXPECT_FALSE(scene.comboInfo->ActiveSelf());
    EXPECT_TRUE(flow->resultWindow.empty());
    ASSERT_TRUE(PlayTurn(scene, CmdCode::GameTurnComboChallenge, 1));
    EXPECT_EQ(scene.round, 3);
}

TEST_F(TurnTest, TheTrialPlaysItsTurnsByItselfUntilTheEndAndStopsOnAFailure) {
    Proto::CmdGameTurnTrialRspMsg goesOn;
    *goesOn.add_battleactions() = Attack(1, 100, -300, 600);
    goesOn.set_result(-1);
    Proto::CmdGameTurnTrialRspMsg won;
    won.set_result(1);
    *won.add_rewards() = Reward(3, 1, 30);
    server.Expect(CmdCode::GameTurnTrial).Reply(0, goesOn);
    server.Expect(CmdCode::GameTurnTrial).Reply(0, won);
    world->trialStageId = 3;
    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_TRIAL);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Proto::CmdStartGameplayTrialRspMsg start;
    *start.mutable_battlefield() = Field({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    ASSERT_TRUE(scene.StartUpTrial(start));
    EXPECT_TRUE(flow->maskShown);
    EXPECT_EQ(scene.BeadAt(0, 0), nullptr);
    Touch(scene, 0, 0);  // an empty board: nothing to drag
    EXPECT_FALSE(scene.dragBead);
    Lift();

    host.RunFrames(12, 300);  // 3.6 s: nothing yet
    EXPECT_EQ(server.Count(CmdCode::GameTurnTrial), 0);
    host.RunFrames(4, 300);  // 4.8 s: four seconds, the fighters in, half a second: the first request has gone out
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnTrial) == 1; }));
    ASSERT_TRUE(host.RunUntil([&] { return !flow->resultWindow.empty(); }, 1000));
    EXPECT_EQ(server.Count(CmdCode::GameTurnTrial), 2);
    EXPECT_EQ(flow->resultWindow, "UIBattleEndTrial");
    EXPECT_EQ(world->trialStageId, 4);
    EXPECT_EQ(spy.Count("OnTrialChanged"), 1);
    EXPECT_THAT(ResultsOf(flow->rewards), ElementsAre(30));
    EXPECT_TRUE(flow->maskShown);  // the trial's mask stays to the end
    EXPECT_EQ(scene.round, 3);

    // A refused trial turn stops the chain and uncovers the window, so the player can leave.
    server.Expect(CmdCode::GameTurnTrial).Reply(12, Proto::CmdGameTurnTrialRspMsg());
    auto* const againStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_TRIAL);
    ASSERT_NE(againStarted, nullptr);
    Gameplay& again = *againStarted;
    ASSERT_TRUE(again.StartUpTrial(start));
    host.RunFrames(16, 300);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnTrial) == 3; }));
    ASSERT_TRUE(host.RunUntil([&] { return !flow->maskShown; }, 100));
    host.RunFrames(100, 50);
    EXPECT_EQ(server.Count(CmdCode::GameTurnTrial), 3);
}

// A trial turn the server refuses, or whose reply never comes, stops the climb: the mask
// goes, no turn follows, and the player is told why and offered to leave, as in the board
// modes; the message's OK leaves the battle.
TEST_F(TurnTest, ARefusedTrialTurnOffersToLeave) {
    messages->texts[204] = "结果未能确认";
    messages->texts[211] = "本回合未被接受";
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* told;
    } cases[] = {
        {"refused", [&] { server.Expect(CmdCode::GameTurnTrial).ReplyWithoutBody(12); }, "本回合未被接受"},
        {"lost", [&] { server.Expect(CmdCode::GameTurnTrial).NoAnswer(); }, "结果未能确认"},
    };
    Proto::CmdStartGameplayTrialRspMsg start;
    *start.mutable_battlefield() = Field({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages->dialogs.clear();
        flow->battlesLeft = 0;
        c.script();
        auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_TRIAL);
        ASSERT_NE(sceneStarted, nullptr);
        Gameplay& scene = *sceneStarted;
        ASSERT_TRUE(scene.StartUpTrial(start));
        ++sent;
        host.RunFrames(16, 300);  // the walk-in and the trial's first four seconds
        ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnTrial) == sent; }));
        ASSERT_TRUE(host.RunUntil([&] { return !messages->Shown("info").empty(); }, 800, 16));
        EXPECT_THAT(messages->Shown("info"), ElementsAre(c.told));
        EXPECT_FALSE(flow->maskShown) << "the battle window is left covered";
        EXPECT_TRUE(flow->resultWindow.empty());
        host.RunFrames(40, 50);
        EXPECT_EQ(server.Count(CmdCode::GameTurnTrial), sent) << "a turn followed the failed one";
        EXPECT_EQ(flow->battlesLeft, 0);
        messages->dialogs.back().ok();
        EXPECT_EQ(flow->battlesLeft, 1);
    }
}

TEST_F(TurnTest, APlaySpeedChangedDuringTheBattleActionsTakesEffectAtOnce) {
    Proto::CmdGameTurnChallengeRspMsg reply;
    *reply.add_battleactions() = Attack(1, 100, -300, 600);
    reply.set_result(-1);
    server.Expect(CmdCode::GameTurnChallenge).Reply(0, reply);
    flow->playSpeed = 1;
    auto* const sceneStarted = StartChallenge();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Drag(scene, {0, 0}, {{1, 0}});
    ASSERT_TRUE(host.RunUntilIo([&] { return scene.inAnimate; }));
    EXPECT_EQ(host.Engine().TimeScale(), 1.0f);
    flow->playSpeed = 3;
    scene.UpdatePlaySpeed();
    EXPECT_EQ(host.Engine().TimeScale(), 3.0f);
    ASSERT_TRUE(host.RunUntil([&] { return scene.phase == GamePhase::Prepare; }, 800));
    EXPECT_EQ(host.Engine().TimeScale(), 1.0f);
    flow->playSpeed = 2;
    scene.UpdatePlaySpeed();  // between animations: from the next one on
    EXPECT_EQ(host.Engine().TimeScale(), 1.0f);
}

TEST_F(TurnTest, EnemiesJoiningATutorialBattleAreAnnouncedOnce) {
    messages->texts[206] = "援军到达";
    Proto::CmdGameTurnGuideRspMsg reply;
    reply.set_result(-1);
    *reply.add_enemies() = Monster(102, 5);
    *reply.add_enemies() = Monster(103, 6);
    *reply.add_friends() = Hero(3, 5, 1003, 3);
    server.Expect(CmdCode::GameTurnGuide).Reply(0, reply);
    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_GUIDE);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Proto::CmdStartGameplayGuideRspMsg start;
    for (int x = 0; x < 6; ++x) *start.add_fallbeads() = Fall(x, {1, 2, 3, 4, 5});
    *start.mutable_battlefield() = Field({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    ASSERT_TRUE(scene.StartUpGuide(start));
    ASSERT_TRUE(UntilPrepare(scene));
    EXPECT_THAT(Cells(scene), ElementsAre("555555", "444444", "333333", "222222", "111111"));
    scene.GuidePath("00,10");  // the tutorial's hand shows the turn's drag
    ASSERT_TRUE(PlayTurn(scene, CmdCode::GameTurnGuide));
    int shown = 0;
    for (const auto& d : messages->dialogs) shown += d.kind == "message" && d.text == "援军到达";
    EXPECT_EQ(shown, 1);
    EXPECT_NE(scene.battleField->GetCharacterById(102), nullptr);
    EXPECT_NE(scene.battleField->GetCharacterById(3), nullptr);
    EXPECT_THAT(world->reportedSteps, testing::Contains(game::ConstGuide::NEXT_STEP_BATTLE_ROUND));
}

// ---- failed turns ------------------------------------------------------------------------------

struct FailedTurn {
    const char* name;
    std::function<void(testsupport::FakeGameServer&)> script;
    bool refused;  // the server said no: the turn was not played
    bool faultInReplay = false;  // the reply is sound, a step of its replay fails
    friend std::ostream& operator<<(std::ostream& os, const FailedTurn& c) { return os << c.name; }
};

class FailedTurnTest : public TurnTest, public testing::WithParamInterface<FailedTurn> {};

// Only a refusal undoes the drag; a turn the server may have played, or played but not shown
// whole, leaves the board as it is, takes no more input, and the player is told and can only
// leave the battle.
TEST_P(FailedTurnTest, OnlyARefusedTurnIsUndone) {
    const FailedTurn& c = GetParam();
    messages->texts[204] = "结果未能确认";
    c.script(server);
    auto* const sceneStarted = StartChallenge();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    if (c.faultInReplay) flow->onMask = [] { throw std::runtime_error("the battle window is gone"); };
    Drag(scene, {0, 0}, {{1, 0}});
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnChallenge) == 1; }));
    auto info = [&] { return messages->Shown("info"); };
    if (c.refused) {
        ASSERT_TRUE(host.RunUntilIo([&] { return scene.phase == GamePhase::Prepare; }));
        EXPECT_THAT(Cells(scene), testing::ElementsAreArray(kBoard));
        EXPECT_TRUE(info().empty());
        return;
    }
    ASSERT_TRUE(host.RunUntil([&] { return !info().empty(); }, 800, 16));
    EXPECT_THAT(info(), ElementsAre("结果未能确认"));
    EXPECT_NE(Cells(scene), kBoard);  // the board stays as the drag left it
    Touch(scene, 2, 2);
    EXPECT_FALSE(scene.dragBead);  // and takes no input
    Lift();
    EXPECT_EQ(flow->battlesLeft, 0);
    messages->dialogs.back().ok();
    EXPECT_EQ(flow->battlesLeft, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FailedTurnTest,
    testing::Values(
        FailedTurn{"Refused", [](auto& s) { s.Expect(CmdCode::GameTurnChallenge).ReplyWithoutBody(5); }, true},
        FailedTurn{"TimedOut", [](auto& s) { s.Expect(CmdCode::GameTurnChallenge).NoAnswer(); }, false},
        FailedTurn{"Unreadable", [](auto& s) { s.Expect(CmdCode::GameTurnChallenge).ReplyBytes(0, {0xFF, 0xFF, 0xFF}); },
                   false},
        FailedTurn{"FailsItsChecks",
                   [](auto& s) {
                       Proto::CmdGameTurnChallengeRspMsg reply;
                       Proto::BoardAction action;
                       *action.add_elibeadgroups() = Group({{9, 9}});  // no cell of the board
                       *reply.add_boardactions() = action;
                       s.Expect(CmdCode::GameTurnChallenge).Reply(0, reply);
                   },
                   false},
        FailedTurn{"FaultsInItsReplay",
                   [](auto& s) {
                       Proto::CmdGameTurnChallengeRspMsg reply;
                       reply.set_result(-1);
                       s.Expect(CmdCode::GameTurnChallenge).Reply(0, reply);
                   },
                   false, true}),
    [](const auto& info) { return std::string(info.param.name); });

class TutorialTurnTest : public TurnTest {
protected:
    [[nodiscard]] Gameplay* StartGuide() {
        Proto::CmdStartGameplayGuideRspMsg start;
        for (int x = 0; x < 6; ++x) *start.add_fallbeads() = Fall(x, {1, 2, 3, 4, 5});
        *start.mutable_battlefield() = Field({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
        return StartBattle(game::ConstGameplay::BATTLE_TYPE_GUIDE, &Gameplay::StartUpGuide, start);
    }
    int Reported(int32_t condition) const {
        return static_cast<int>(std::count(world->reportedSteps.begin(), world->reportedSteps.end(), condition));
    }
};

// With hints switched off, the forced route still shows; a refused tutorial turn gives the
// route and the overlay's mask back; "turn ended" is told only for a turn that was sent.
TEST_F(TutorialTurnTest, TheForcedRouteShowsWithHintsOffAndSurvivesARefusedTurn) {
    world->showHint = false;
    auto* const sceneStarted = StartGuide();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    const auto before = Cells(scene);
    scene.GuidePath("00,10,11");
    host.RunFrames(5);
    EXPECT_TRUE(scene.showingHint);
    EXPECT_EQ(scene.routeList.size(), 3u);

    Drag(scene, {0, 0}, {{1, 0}});  // released before the route's end: nothing is sent
    host.RunFrames(5);
    EXPECT_EQ(Reported(game::ConstGuide::NEXT_STEP_BATTLE_END_OP), 0);

    server.Expect(CmdCode::GameTurnGuide).Hold().ReplyWithoutBody(3);
    Drag(scene, {0, 0}, {{1, 0}, {1, 1}});
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnGuide) == 1; }));
    EXPECT_FALSE(world->guideMaskShown) << "the completed route hides the overlay's mask";
    server.ReleaseHeld();
    ASSERT_TRUE(host.RunUntilIo([&] { return scene.phase == GamePhase::Prepare; }));
    EXPECT_EQ(Reported(game::ConstGuide::NEXT_STEP_BATTLE_END_OP), 1);
    EXPECT_EQ(Cells(scene), before);
    ASSERT_TRUE(scene.guideRoute.has_value());
    host.RunFrames(5);
    EXPECT_TRUE(scene.showingHint);
    EXPECT_EQ(scene.routeList.size(), 3u);
    EXPECT_TRUE(world->guideMaskShown) << "the refused turn gives the mask back with the route";
    // The route binds the next drag again from its first cell.
    Touch(scene, 1, 0);
    EXPECT_FALSE(scene.dragBead);
    Lift();
}

// A route the tutorial sets opens the board only from a turn end at rest: at the scripted
// battle's start, not while a turn is on its way, nor after a turn of unknown outcome.
TEST_F(TutorialTurnTest, TheForcedRouteOpensTheBoardOnlyFromATurnEndAtRest) {
    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_GUIDE);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Proto::CmdStartGameplayGuideRspMsg start;
    for (int x = 0; x < 6; ++x) *start.add_fallbeads() = Fall(x, {1, 2, 3, 4, 5});
    *start.mutable_battlefield() = Field({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    ASSERT_TRUE(scene.StartUpGuide(start, {1001, 1002, 1003, 1004, 1005}));
    ASSERT_TRUE(host.RunUntil([&] { return scene.inStage; }, 200, 16));
    // The tutorial's drops, as its steps play them, fill the board; the board stays shut.
    auto first = scene.PlayFallFirstRowBeads(start.fallbeads());
    ASSERT_TRUE(StepUntilDone(host, first, 100));
    auto bottom = scene.PlayFallToBottom();
    ASSERT_TRUE(StepUntilDone(host, bottom, 100));
    auto rest = scene.PlayFallRemainBeads(start.fallbeads());
    ASSERT_TRUE(StepUntilDone(host, rest, 100));
    ASSERT_EQ(scene.phase, GamePhase::TurnEnd);
    scene.GuidePath("00,10");
    EXPECT_EQ(scene.phase, GamePhase::Prepare) << "the scripted start waits at rest";

    scene.GuidePath("00,10,11");
    server.Expect(CmdCode::GameTurnGuide).Hold().ReplyBytes(0, {0xFF, 0xFF, 0xFF});
    Drag(scene, {0, 0}, {{1, 0}, {1, 1}});
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnGuide) == 1; }));
    ASSERT_EQ(scene.phase, GamePhase::TurnEnd);
    scene.GuidePath("00,10");
    EXPECT_EQ(scene.phase, GamePhase::TurnEnd) << "a turn on its way keeps the board shut";
    Touch(scene, 0, 0);
    EXPECT_FALSE(scene.dragBead);
    Lift();

    // The reply cannot be read: the turn's outcome is unknown and the board stays shut.
    server.ReleaseHeld();
    ASSERT_TRUE(host.RunUntil([&] { return !messages->Shown("info").empty(); }, 200, 16));
    scene.GuidePath("00,10");
    EXPECT_EQ(scene.phase, GamePhase::TurnEnd);
}

}  // namespace

namespace {

// A challenge from the battle flow's start request to its result window, each wait bounded:
// the start reply over the wire starts the scene; a first turn goes on (its cascade, an attack
// each way); the second turn's move time runs out with the finger still down and its reply
// wins the battle.
TEST_F(TurnTest, AChallengeFromItsStartRequestThroughTwoTurnsToItsResultWindow) {
    Proto::CmdStartGameplayChallengeRspMsg start;
    *start.mutable_beads() = Board(kBoard);
    *start.mutable_battlefield() = Field({Hero(1, 0, 1001, 1), Hero(2, 1, 1002, 2)}, {Monster(100, 0, 2001, 900)});
    server.Expect(CmdCode::StartGameplayChallenge).Reply(0, start);
    Proto::CmdGameTurnChallengeRspMsg first;
    *first.add_boardactions() = Cascade();
    *first.add_battleactions() = Attack(1, 100, -500, 400);
    *first.add_battleactions() = Attack(100, 2, -80, 920);
    first.set_result(-1);
    server.Expect(CmdCode::GameTurnChallenge).Reply(0, first);
    Proto::CmdGameTurnChallengeRspMsg won;
    *won.add_battleactions() = Attack(2, 100, -400, 0);
    won.set_result(1);
    won.set_challengestageid(7);
    *won.add_rewards() = Reward(3, 1, 120);
    server.Expect(CmdCode::GameTurnChallenge).Reply(0, won);
    world->challengeStageId = 6;

    // The battle flow's part: the start request, the scene opened, the reply handed over.
    Proto::CmdStartGameplayChallengeReqMsg request;
    request.set_teamid(1);
    request.set_challengestageid(7);
    auto starting = net().SendNetMessage<Proto::CmdStartGameplayChallengeRspMsg>(CmdCode::StartGameplayChallenge, request);
    ASSERT_TRUE(Finish(starting));
    auto reply = starting.Result();
    ASSERT_EQ(reply.resultCode, game::RESULT_OK);
    ASSERT_TRUE(reply.data);
    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_CHALLENGE);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    ASSERT_TRUE(scene.StartUpChallenge(*reply.data));
    EXPECT_TRUE(flow->battleWindowOpen);
    ASSERT_TRUE(UntilPrepare(scene));

    ASSERT_TRUE(PlayTurn(scene, CmdCode::GameTurnChallenge));
    EXPECT_EQ(scene.phase, GamePhase::Prepare);
    EXPECT_EQ(scene.round, 2);
    EXPECT_EQ(scene.battleField->GetCharacterById(100)->hp, 400);
    EXPECT_EQ(scene.battleField->GetCharacterById(2)->hp, 920);

    Touch(scene, 0, 0);
    MoveTo(scene, 0, 1);
    ASSERT_EQ(scene.phase, GamePhase::Move);
    host.Clock().AdvanceMs(static_cast<double>(Gameplay::MOVE_TIME_MS));  // the finger stays down
    host.Step();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnChallenge) == 2; }));
    ASSERT_TRUE(host.RunUntil([&] { return !flow->resultWindow.empty(); }, 800, 16));
    Lift();
    EXPECT_EQ(flow->resultWindow, "UIBattleEndChallenge");
    EXPECT_EQ(flow->gameplayResult, 1);
    EXPECT_THAT(ResultsOf(flow->rewards), ElementsAre(120));
    EXPECT_EQ(world->challengeStageId, 7);
    EXPECT_FALSE(scene.inStage);
    EXPECT_FALSE(flow->battleWindowOpen);
    EXPECT_EQ(scene.battleField->GetCharacterById(100), nullptr);

    const auto sent = server.Received().back();
    Proto::CmdGameTurnReqMsg turn;
    ASSERT_TRUE(turn.ParseFromArray(sent.body.data(), static_cast<int>(sent.body.size())));
    ASSERT_EQ(turn.movepath_size(), 1);
    EXPECT_EQ(turn.movepath(0).y(), 1);
}

}  // namespace

namespace {

// The battle flow's quit (the scene cleaned up and closed) in the middle of a turn: a reply
// still on its way, or the battle actions playing at the play speed. Nothing of the old battle
// goes on afterwards: no result, no time scale left behind, the late reply dropped.
TEST_F(TurnTest, QuittingInTheMiddleOfATurnLeavesNothingRunning) {
    Proto::CmdGameTurnChallengeRspMsg reply;
    *reply.add_boardactions() = Cascade();
    *reply.add_battleactions() = Attack(1, 100, -300, 600);
    *reply.add_battleactions() = Attack(100, 1, -50, 950);
    reply.set_result(1);
    server.Expect(CmdCode::GameTurnChallenge).Reply(0, reply).Hold();
    server.Expect(CmdCode::GameTurnChallenge).Reply(0, reply);

    for (const bool whilePlaying : {false, true}) {
        SCOPED_TRACE(whilePlaying ? "while the battle actions play" : "while the reply is on its way");
        auto* const sceneStarted = StartChallenge();
        ASSERT_NE(sceneStarted, nullptr);
        Gameplay& scene = *sceneStarted;
        engine::Ref<Gameplay> live(scene);
        Drag(scene, {0, 0}, {{1, 0}});
        if (whilePlaying) {
            ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnChallenge) == 2 && net().PendingCalls() == 0; }));
            ASSERT_TRUE(host.RunUntil([&] { return scene.inAnimate; }, 300));
            EXPECT_EQ(host.Engine().TimeScale(), 2.0f);
        } else {
            ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::GameTurnChallenge) == 1; }));
        }
        scene.CleanUp();
        game::Game::Instance().Close();
        host.Step();
        EXPECT_FALSE(live);
        EXPECT_EQ(host.Engine().TimeScale(), 1.0f);
        if (!whilePlaying) server.ReleaseHeld();
        ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));  // the late reply arrives
        host.RunFrames(100, 50);
        EXPECT_EQ(host.Engine().TimeScale(), 1.0f);
        EXPECT_TRUE(flow->resultWindow.empty());
    }
}

}  // namespace

namespace {

// Push 217: the end data of a main-stage battle, kept by the battle flow, the later one
// replacing the earlier.
TEST_F(TurnTest, TheMainStageResultPushIsKeptByTheBattleFlow) {
    net().RegisterHandler<game::GameplayHandler>();
    for (const int32_t stage : {301, 302}) {
        Proto::CmdPushGameResultMainStageRspMsg push;
        push.mutable_enddata()->set_stageid(stage);
        *push.mutable_enddata()->add_rewards() = Reward(3, 1, stage - 300);
        server.Push(CmdCode::PushGameResultMainStage, push);
        ASSERT_TRUE(host.RunUntilIo([&] { return flow->gameEndData && flow->gameEndData->stageid() == stage; }));
        ASSERT_EQ(flow->gameEndData->rewards_size(), 1);
        EXPECT_EQ(flow->gameEndData->rewards(0).rewardnum(), stage - 300);
    }
}

}  // namespace
