// The battle controller against the scripted server: each mode's start request and what an
// accepted or refused reply changes, the team-setup start with its save, the quick passes, the
// leaving paths, team edits (save, name, quick fill, custom team, assist), the play speed and
// the battle lines drawn with a seeded random source.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "CmdGameplay.pb.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Preferences.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/GameplayFlow.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/config/ConstGameplay.h"
#include "game/config/PropBattleCondition.h"
#include "game/config/PropBattleDialog.h"
#include "game/config/PropComboReward.h"
#include "game/config/PropMonsterBattleDialog.h"
#include "game/core/Events.h"
#include "game/hero/HeroSorter.h"
#include "game/session/BattleEntryPort.h"
#include "tests/support/RecordingPorts.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::HeroData;
using herotest::Roster;
using herotest::TeamData;

namespace {

// Fixture that sets the battle controller between a scripted server and recording ports. A test
// queues replies with server.Expect, runs the task the controller returns, then reads back the
// requests sent, the store and the calls the ports recorded.
class GameplayLogicTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        // The base set-up has to succeed first; on a fatal failure the macro leaves SetUp, so
        // nothing is registered on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        // googletest builds a new fixture object for each test, so calls, friends and unlock flags
        // set here cannot leak from one test into the next.
        neighbours = std::make_shared<testsupport::RecordingBattleFlowNeighboursPort>();
        BattleFlowNeighboursPort::Register(neighbours);
    }
    // Heroes 11 (1001), 12 (1002), 13 (1003); team 1 holds 12, team 2 holds 13 and is the
    // battle team.
    void Join() {
        // In team 2 the entry {2, 0} holds stand 2 with hero uid 0: the stand counts as taken for
        // an assist although no hero of the player stands there. Several team tests below rely on
        // it.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 3), HeroData(12, 1002, 2), HeroData(13, 1003)},
                                         {TeamData(1, {12}, {{0, 12}}), TeamData(2, {13}, {{1, 13}, {2, 0}})}, 2)));
        // Forget whatever events were recorded up to here, so later event counts start from zero.
        spy.Clear();
    }
    // One shared instance, so a field set through it stays set for the following calls until
    // something overwrites it.
    GameplayLogic& logic() { return GameplayLogic::Instance(); }
    // The controller as PrepareGameplay leaves it, without the battle scene.
    void Prepared(int32_t type, int32_t param) {
        logic().battleType = type;
        logic().battleParam = param;
        // Call Join, or load another roster, before this: the battle team must exist in the store
        // because FindTeam's result is dereferenced on the next line.
        logic().teamId = store().BattleTeamId();
        // Edits go to a copy. The stored team keeps the state the server holds until a save is
        // accepted, which is what the save and refusal checks compare.
        logic().editingTeam = store().FindTeam(logic().teamId)->Copy();
        // Marks the fresh copy as unedited. With a change left over from an earlier step,
        // StartGameplay would first send a save that the test has not scripted.
        logic().TeamChanged(false);
        logic().gameStart = false;
    }

public:
    // Returns the body of the latest request with this command. Every match is parsed into the
    // same message and parsing clears it first, so the last one wins. With no match the message
    // comes back empty and its numbers read 0.
    template <class M>
    M LastBody(int32_t cmd) {
        M msg;
        for (const auto& r : server.Received())
            if (r.cmd == cmd) msg.ParseFromString(std::string(r.body.begin(), r.body.end()));
        return msg;
    }
    // Counts over all requests the server has recorded so far, not since the last step, so tests
    // compare against a running total or take a baseline first.
    int CountOf(int32_t cmd) {
        int n = 0;
        for (const auto& r : server.Received()) n += r.cmd == cmd;
        return n;
    }
    // The same object the controller reaches through the port: tests set its flags to steer a path
    // and read its calls afterwards.
    std::shared_ptr<testsupport::RecordingBattleFlowNeighboursPort> neighbours;
};

// ---- starts ---------------------------------------------------------------------------------------

struct StartCase {
    // Shown in the failure trace, since all modes run through one loop.
    const char* name;
    int32_t type;
    // The command the mode is expected to send; the reply is scripted for it.
    int32_t cmd;
    // Checks the request body the controller sent.
    std::function<void(GameplayLogicTest&)> check;
};

// Each mode starts twice, first refused and then accepted, so the refusal also shows that a failed
// start does not block the next attempt.
TEST_F(GameplayLogicTest, EachModeSendsItsStartAndOnlyAnAcceptedReplyStartsTheBattle) {
    ASSERT_NO_FATAL_FAILURE(Join());
    auto assist = std::make_shared<AssistHero>();
    // The uid that the challenge and dungeon checks look for in their request bodies.
    assist->heroUid = 501;
    store().FindTeam(2)->assistHero = assist;
    const StartCase cases[] = {
        {"challenge", ConstGameplay::BATTLE_TYPE_CHALLENGE, CmdCode::StartGameplayChallenge,
         [](GameplayLogicTest& t) {
             auto body = t.LastBody<Proto::CmdStartGameplayChallengeReqMsg>(CmdCode::StartGameplayChallenge);
             EXPECT_EQ(body.teamid(), 2);
             EXPECT_EQ(body.challengestageid(), 7);
             EXPECT_EQ(body.assistherouid(), 501);
         }},
        {"training combat", ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, CmdCode::StartGameplayTrainCombat,
         [](GameplayLogicTest& t) {
             EXPECT_EQ(t.LastBody<Proto::CmdStartGameplayTrainCombatReqMsg>(CmdCode::StartGameplayTrainCombat).teamid(), 2);
         }},
        {"dungeon", ConstGameplay::BATTLE_TYPE_DUNGEON, CmdCode::StartGameplayDungeon,
         [](GameplayLogicTest& t) {
             auto body = t.LastBody<Proto::CmdStartGameplayDungeonReqMsg>(CmdCode::StartGameplayDungeon);
             EXPECT_EQ(body.teamid(), 2);
             EXPECT_EQ(body.dungeonstageid(), 7);
             EXPECT_TRUE(body.useitem());
             EXPECT_EQ(body.assistherouid(), 501);
         }},
        {"trial", ConstGameplay::BATTLE_TYPE_TRIAL, CmdCode::StartGameplayTrial,
         [](GameplayLogicTest& t) {
             // The size check below works on encoded bytes: a small field number takes one tag
             // byte and the value 2 takes one more, so a total of 2 leaves no room for a second
             // field.
             auto body = t.LastBody<Proto::CmdStartGameplayTrialReqMsg>(CmdCode::StartGameplayTrial);
             EXPECT_EQ(body.teamid(), 2);
             // Only the team: the floor is not sent.
             EXPECT_EQ(body.ByteSizeLong(), 2u);
         }},
        {"guide from a quest", ConstGameplay::BATTLE_TYPE_GUIDE, CmdCode::StartGameplayGuide,
         [](GameplayLogicTest& t) {
             auto body = t.LastBody<Proto::CmdStartGameplayGuideReqMsg>(CmdCode::StartGameplayGuide);
             EXPECT_EQ(body.guidebattleid(), 7);
             EXPECT_EQ(body.teamid(), 2);
         }},
    };
    // Must be set before the loop: the dungeon case expects this answer of the port as the useitem
    // flag of its request.
    neighbours->useItem = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 7 comes back as the stage or battle id in the challenge, dungeon and guide bodies.
        // This call also clears gameStart, which the accepted start of the previous case left
        // true.
        Prepared(c.type, 7);
        // Comes after Prepared, which copies the store's battle team; set earlier, the controller
        // would be editing team 1. With the store on 1 and the controller on 2, a change to 2 can
        // be put down to the accepted start.
        store().SetBattleTeamId(1);
        logic().teamId = 2;
        // Any result other than 0 is a refusal. Neither gameStart nor the stored battle team may
        // move on it.
        server.Expect(c.cmd).ReplyWithoutBody(1301);
        auto refused = logic().StartGameplayGo();
        ASSERT_NO_FATAL_FAILURE(Run(refused));
        EXPECT_FALSE(logic().gameStart);
        EXPECT_EQ(store().BattleTeamId(), 1);

        // Started again without calling Prepared, so the controller has to work from the state the
        // refusal left behind.
        server.Expect(c.cmd).ReplyWithoutBody(0);
        auto accepted = logic().StartGameplayGo();
        ASSERT_NO_FATAL_FAILURE(Run(accepted));
        // The refused attempt sent a body too; LastBody picks the later one, from the accepted
        // start.
        c.check(*this);
        EXPECT_TRUE(logic().gameStart);
        EXPECT_EQ(store().BattleTeamId(), 2);
        EXPECT_EQ(logic().battleType, c.type);
    }
}

TEST_F(GameplayLogicTest, ATeamWithoutAssistSendsNoAssistAndOtherTypesSendNothing) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 3);
    // Team 1 comes from the roster without an assist, so the request should carry uid 0.
    logic().teamId = 1;
    server.Expect(CmdCode::StartGameplayChallenge).ReplyWithoutBody(0);
    auto task = logic().StartGameplayGo();
    ASSERT_NO_FATAL_FAILURE(Run(task));
    EXPECT_EQ(LastBody<Proto::CmdStartGameplayChallengeReqMsg>(CmdCode::StartGameplayChallenge).assistherouid(), 0);

    // Baseline for the types below, which must not add a request of any command.
    const size_t before = server.Received().size();
    // The form lesson and the combo challenge have start methods of their own, and 0 is no mode,
    // so StartGameplayGo has nothing to send for these.
    for (int32_t type : {0, ConstGameplay::BATTLE_TYPE_FORM_LESSON, ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE}) {
        logic().battleType = type;
        auto none = logic().StartGameplayGo();
        // Finished without a single frame being run, so the task is not waiting for a reply.
        ASSERT_TRUE(none.IsCompleted());
    }
    // A few frames give a request sent late the chance to show up before the count is compared.
    host.RunFrames(5);
    EXPECT_EQ(server.Received().size(), before);
}

TEST_F(GameplayLogicTest, ADoubleTapOnStartSendsOneRequest) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 4);
    server.Expect(CmdCode::StartGameplayTrial).ReplyWithoutBody(0);
    auto first = logic().StartGameplayGo();
    // Called before any frame runs, while the first start is still waiting for its reply. Just one
    // reply is scripted for the two calls.
    auto second = logic().StartGameplayGo();
    ASSERT_NO_FATAL_FAILURE(Run(first));
    ASSERT_NO_FATAL_FAILURE(Run(second));
    host.RunFrames(5);
    EXPECT_EQ(CountOf(CmdCode::StartGameplayTrial), 1);
}

TEST_F(GameplayLogicTest, StartGameplayChecksTheTeamAndSavesOnlyAChangedOne) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // An empty team: error 201, nothing sent.
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 4);
    // Members are kept twice, as an order list and as a map from stand to hero uid, so both are
    // emptied.
    logic().editingTeam->heroOrder.clear();
    logic().editingTeam->heroes.clear();
    auto empty = logic().StartGameplay();
    ASSERT_NO_FATAL_FAILURE(Run(empty));
    host.RunFrames(3);
    EXPECT_EQ(CountOf(CmdCode::StartGameplayTrial), 0);
    // Stops the test here if no dialog came, because back() on an empty list is undefined.
    ASSERT_FALSE(messages->dialogs.empty());
    EXPECT_EQ(messages->dialogs.back().kind, "error");
    EXPECT_EQ(messages->dialogs.back().text, "201");

    // Unchanged: straight to the start, no save.
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 4);
    // No save reply is scripted: an unchanged team has to go straight to the start request.
    server.Expect(CmdCode::StartGameplayTrial).ReplyWithoutBody(0);
    auto unchanged = logic().StartGameplay();
    ASSERT_NO_FATAL_FAILURE(Run(unchanged));
    EXPECT_EQ(CountOf(CmdCode::SaveHeroTeam), 0);
    EXPECT_EQ(CountOf(CmdCode::StartGameplayTrial), 1);

    // Changed and the save refused: no start, the team stays changed.
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 4);
    // Adding hero 11 to the copy of team 2 marks the team as changed, so the start now has to save
    // first.
    logic().ChangeHeroTeamState(*store().FindHero(11));
    server.Expect(CmdCode::SaveHeroTeam).ReplyWithoutBody(1301);
    auto refused = logic().StartGameplay();
    ASSERT_NO_FATAL_FAILURE(Run(refused));
    // Still the one start from the unchanged team above; the refused save must not add a second.
    EXPECT_EQ(CountOf(CmdCode::StartGameplayTrial), 1);
    EXPECT_TRUE(logic().TeamChanged());
    // The stored team stays as the server holds it: a switch away and back shows the old team
    // and no longer counts as saved; the edit is sent again at the next start.
    EXPECT_FALSE(store().FindTeam(2)->Contains(11));
    // The edit lives on in the copy while the stored team lacks it, so the player's change is not
    // lost with the refusal.
    EXPECT_TRUE(logic().editingTeam->Contains(11));
    server.Expect(CmdCode::SaveHeroTeam).ReplyWithoutBody(0);
    server.Expect(CmdCode::StartGameplayTrial).ReplyWithoutBody(0);
    auto again = logic().StartGameplay();
    ASSERT_NO_FATAL_FAILURE(Run(again));
    // Two saves in total: the refused one and this one. The accepted save brings hero 11 into the
    // stored team and clears the change mark.
    EXPECT_EQ(CountOf(CmdCode::SaveHeroTeam), 2);
    EXPECT_TRUE(store().FindTeam(2)->Contains(11));
    EXPECT_FALSE(logic().TeamChanged());
}

// These starts record their type even when the server refuses; gameStart is what tells whether a
// battle really began.
TEST_F(GameplayLogicTest, DirectStartsSetTheTypeBeforeSendingAndStopOnRefusal) {
    ASSERT_NO_FATAL_FAILURE(Join());
    server.Expect(CmdCode::StartGameplayFormLesson).ReplyWithoutBody(1301);
    auto lesson = logic().StartFormLesson(3);
    ASSERT_NO_FATAL_FAILURE(Run(lesson));
    EXPECT_EQ(logic().battleType, ConstGameplay::BATTLE_TYPE_FORM_LESSON);
    EXPECT_EQ(logic().battleParam, 3);
    EXPECT_EQ(LastBody<Proto::CmdStartGameplayFormLessonReqMsg>(CmdCode::StartGameplayFormLesson).formlessonid(), 3);
    EXPECT_FALSE(logic().gameStart);

    server.Expect(CmdCode::StartGameplayComboChallenge).ReplyWithoutBody(1301);
    auto combo = logic().StartComboChallenge();
    ASSERT_NO_FATAL_FAILURE(Run(combo));
    EXPECT_EQ(logic().battleType, ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE);
    // Still reads 3, the value the form lesson stored above.
    EXPECT_EQ(logic().battleParam, 3);
    // The combo challenge is sent as a bare command without a message body.
    EXPECT_FALSE(server.Received().back().hasBody);

    server.Expect(CmdCode::StartGameplayGuide).ReplyWithoutBody(1301);
    // A direct guide start gives hero ids instead of a stored team, so teamid is 0. The guide
    // started through StartGameplayGo sends the real team id.
    auto guide = logic().StartGuide(9, {1001, 1002});
    ASSERT_NO_FATAL_FAILURE(Run(guide));
    auto body = LastBody<Proto::CmdStartGameplayGuideReqMsg>(CmdCode::StartGameplayGuide);
    EXPECT_EQ(body.guidebattleid(), 9);
    EXPECT_EQ(body.teamid(), 0);
    EXPECT_EQ(logic().battleType, ConstGameplay::BATTLE_TYPE_GUIDE);
    EXPECT_FALSE(logic().gameStart);
}

TEST_F(GameplayLogicTest, TheNextChallengeStageSkipsTheSetupOnlyWhenTheServerSaysSo) {
    ASSERT_NO_FATAL_FAILURE(Join());
    struct Case {
        bool skip;
        // Whether the battle should begin without the team setup being shown.
        bool startsAtOnce;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skip);
        // Prepared resets gameStart, so the two assignments below have to follow it.
        Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 8);
        logic().teamSettingType = 0;
        // As after a battle just played. Without the skip it must end up false, which would prove
        // nothing had it started false.
        logic().gameStart = true;
        // Requests add up across both cases, so the check uses the difference.
        const int starts = CountOf(CmdCode::StartGameplayChallenge);
        Proto::CmdGetAssistInfoRspMsg info;
        info.set_skip(c.skip);
        server.Expect(CmdCode::GetAssistInfo).Reply(0, info);
        // Scripted for the skipping case alone; in the other case no start request is expected.
        if (c.startsAtOnce) server.Expect(CmdCode::StartGameplayChallenge).ReplyWithoutBody(0);
        auto next = logic().ContinueChallengeStage();
        ASSERT_NO_FATAL_FAILURE(Run(next));
        EXPECT_TRUE(LastBody<Proto::CmdGetAssistInfoReqMsg>(CmdCode::GetAssistInfo).askskip());
        EXPECT_EQ(CountOf(CmdCode::StartGameplayChallenge) - starts, c.startsAtOnce ? 1 : 0);
        // Without the skip the setup is shown again for the battle team, the battle not started.
        EXPECT_EQ(logic().gameStart, c.startsAtOnce);
        // With the skip the field keeps the 0 set above; without it the setup is opened with type
        // 1.
        EXPECT_EQ(logic().teamSettingType, c.startsAtOnce ? 0 : 1);
    }
    // Sent as it stands in battleParam; the continue step adds nothing to the 8 itself.
    EXPECT_EQ(LastBody<Proto::CmdStartGameplayChallengeReqMsg>(CmdCode::StartGameplayChallenge).challengestageid(), 8);
}

TEST_F(GameplayLogicTest, QuickPassesCountOnlyWhenAccepted) {
    ASSERT_NO_FATAL_FAILURE(Join());
    auto world = std::make_shared<testsupport::RecordingBattleWorld>();
    // Supplies the dungeon type under which an accepted dungeon pass is counted.
    world->dungeonType = 3;
    BattleWorldPort::Register(world);

    server.Expect(CmdCode::QuickPassTrial).ReplyWithoutBody(2001);
    auto refused = logic().QuickPassTrial();
    ASSERT_NO_FATAL_FAILURE(Run(refused));
    // A refused pass must neither raise the count nor send an event, so nothing on screen suggests
    // it was spent.
    EXPECT_EQ(neighbours->trialQuickPasses, 0);
    EXPECT_TRUE(spy.Names().empty());

    server.Expect(CmdCode::QuickPassTrial).ReplyWithoutBody(0);
    auto accepted = logic().QuickPassTrial();
    ASSERT_NO_FATAL_FAILURE(Run(accepted));
    EXPECT_EQ(neighbours->trialQuickPasses, 1);
    EXPECT_FALSE(server.Received().back().hasBody);

    server.Expect(CmdCode::QuickPassDungeon).ReplyWithoutBody(0);
    auto dungeon = logic().QuickPassDungeon(605);
    ASSERT_NO_FATAL_FAILURE(Run(dungeon));
    EXPECT_EQ(LastBody<Proto::CmdQuickPassDungeonReqMsg>(CmdCode::QuickPassDungeon).dungeonstageid(), 605);
    // The count is kept per dungeon type, here the 3 reported by the battle world, and not per
    // stage such as 605.
    EXPECT_EQ(world->dungeonCounts[3], 1);
}

// ---- end and leaving ----------------------------------------------------------------------------

TEST_F(GameplayLogicTest, LeavingReturnsToTheScreenTheModeCameFrom) {
    ASSERT_NO_FATAL_FAILURE(Join());
    struct Case {
        int32_t type;
        // Compared as a whole list, so the empty one for the challenge means that leaving it makes
        // no call on this port.
        std::vector<std::string> calls;
    } cases[] = {
        {ConstGameplay::BATTLE_TYPE_CHALLENGE, {}},
        {ConstGameplay::BATTLE_TYPE_GUIDE, {"ContinuePlot"}},
        {ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, {"ModeWindow 5"}},
        {ConstGameplay::BATTLE_TYPE_DUNGEON, {"ModeWindow 6"}},
        {ConstGameplay::BATTLE_TYPE_TRIAL, {"ModeWindow 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The recorder keeps adding calls, so it is emptied before each mode.
        neighbours->calls.clear();
        logic().battleType = c.type;
        logic().gameStart = true;
        logic().QuitGameplay();
        EXPECT_FALSE(logic().gameStart);
        EXPECT_EQ(neighbours->calls, c.calls);
    }
}

TEST_F(GameplayLogicTest, TheComboChallengeLeavesWithTheUnlockOnlyWhenARewardRowFollows) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // The table has a single row, 11. The unlock depends on whether the row after the window's
    // best combo exists: from 10 the next is row 11, from 11 it would be the absent row 12.
    texts.Put("PropComboReward.txt", "id|scroll\r\n11|1\r\n");
    // The load has to finish at once, as no frame runs between loading the table and using it.
    ASSERT_TRUE([] {
        auto t = PropComboReward::Load();
        return t.IsCompleted();
    }());
    // The server's best stays above the window's in both halves, so the reward row alone makes the
    // difference.
    neighbours->serverMaxCombo = 12;
    neighbours->windowMaxCombo = 10;
    logic().QuitGameplayComboChallenge();
    host.RunFrames(3);
    EXPECT_EQ(neighbours->calls, (std::vector<std::string>{"ModeWindow 3", "ModeUnlock 3"}));

    neighbours->calls.clear();
    neighbours->windowMaxCombo = 11;  // no row 12
    logic().QuitGameplayComboChallenge();
    EXPECT_EQ(neighbours->calls, (std::vector<std::string>{"ModeWindow 3"}));
}

TEST_F(GameplayLogicTest, TheFriendPromptOpensOnlyForAStrangerOtherThanPlayerOne) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // Player 40 is a friend already, 41 is a stranger, and player 1 is never offered although not
    // on the list.
    neighbours->friends = {40};
    neighbours->promptOpens = true;
    struct Case {
        int64_t playerId;  // 0: no assist player
        bool asks;
    } cases[] = {{0, false}, {40, false}, {1, false}, {41, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playerId);
        neighbours->calls.clear();
        // Starts each case without an assist player, so the one from the previous case cannot
        // trigger the prompt.
        logic().lastAssistPlayer.reset();
        if (c.playerId) {
            logic().lastAssistPlayer = std::make_shared<AssistPlayer>();
            logic().lastAssistPlayer->playerId = c.playerId;
        }
        auto wait = logic().ShowAddFriendAndWait();
        // With nothing to ask, the wait is complete on return and the leaving path can go on
        // without a frame's delay.
        EXPECT_EQ(wait.IsCompleted(), !c.asks);
        EXPECT_EQ(logic().addFriendAskEnd, !c.asks);
        if (c.asks) {
            EXPECT_EQ(neighbours->calls, (std::vector<std::string>{"AddFriendConfirm"}));
            host.RunFrames(2);
            // Frames alone do not end the wait; it needs the flag set or the prompt gone.
            EXPECT_FALSE(wait.IsCompleted());
            logic().addFriendAskEnd = true;  // the prompt's button
            host.RunFrames(2);
            EXPECT_TRUE(wait.IsCompleted());
        }
    }
    // A prompt closed by anything but its buttons, or one that cannot open, ends the wait.
    logic().lastAssistPlayer->playerId = 42;
    auto closedElsewhere = logic().ShowAddFriendAndWait();
    // Closes the prompt without touching addFriendAskEnd. The wait also has to watch the prompt
    // itself, or leaving the battle would hang.
    neighbours->promptOpen = false;
    host.RunFrames(2);
    EXPECT_TRUE(closedElsewhere.IsCompleted());
    neighbours->promptOpens = false;
    auto none = logic().ShowAddFriendAndWait();
    // Done without running a frame: a prompt that did not open must not be waited for, and the
    // flag ends up true as after an answer.
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_TRUE(logic().addFriendAskEnd);
}

// ---- teams -----------------------------------------------------------------------------------------

TEST_F(GameplayLogicTest, SaveSendsTheEditedTeamOnceAndOnlyASuccessClearsTheChange) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 1);
    // Saving an unchanged team reports success without a request, so a caller can treat it as
    // saved.
    auto unchanged = logic().SaveTeam();
    ASSERT_TRUE(Finish(unchanged));
    EXPECT_TRUE(unchanged.Result());
    EXPECT_EQ(CountOf(CmdCode::SaveHeroTeam), 0);

    logic().ChangeHeroTeamState(*store().FindHero(11));
    // The lowest free stand skips the assist's reserved stand 2.
    EXPECT_EQ(logic().editingTeam->heroes, (std::map<int32_t, int64_t>{{0, 11}, {1, 13}, {2, 0}}));
    server.Expect(CmdCode::SaveHeroTeam).ReplyWithoutBody(0);
    auto first = logic().SaveTeam();
    // Issued while the first save is still under way; it must join or drop out instead of sending
    // the team twice.
    auto second = logic().SaveTeam();
    ASSERT_TRUE(Finish(first));
    EXPECT_TRUE(first.Result());
    ASSERT_TRUE(Finish(second));
    // The value is deliberately not checked: the second call just has to finish, with no promise
    // here of true or false.
    second.Result();
    EXPECT_EQ(CountOf(CmdCode::SaveHeroTeam), 1);
    auto body = LastBody<Proto::CmdSaveHeroTeamReqMsg>(CmdCode::SaveHeroTeam);
    EXPECT_EQ(body.heroteam().teamid(), 2);
    // Heroes 13 and 11. The reserved stand with uid 0 is no member and does not enter the order.
    EXPECT_EQ(body.heroteam().heroorder_size(), 2);
    EXPECT_FALSE(logic().TeamChanged());
    // One accepted save raises one event, even though SaveTeam was called twice.
    EXPECT_EQ(spy.Count("OnHeroTeamChanged"), 1);
}

TEST_F(GameplayLogicTest, AddingASixthHeroOrAMemberChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 1);
    // Five placeholder uids fill the order to its limit, so hero 11 would be the sixth.
    logic().editingTeam->heroOrder = {101, 102, 103, 104, 105};
    // Drops earlier events, so the zero count at the end covers both attempts below.
    spy.Clear();
    logic().ChangeHeroTeamState(*store().FindHero(11));
    EXPECT_EQ(logic().editingTeam->heroOrder.size(), 5u);
    ASSERT_FALSE(messages->dialogs.empty());
    EXPECT_EQ(messages->dialogs.back().text, "202");
    logic().ChangeHeroTeamState(*store().FindHero(13));
    EXPECT_EQ(spy.Count("OnTeamSaveStateChanged"), 0);
}

TEST_F(GameplayLogicTest, RenameAppliesOnlyAfterTheServerAccepts) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Prepared(ConstGameplay::BATTLE_TYPE_TRIAL, 1);
    server.Expect(CmdCode::SetHeroTeamName).ReplyWithoutBody(1301);
    auto refused = logic().EditName("Alpha");
    ASSERT_NO_FATAL_FAILURE(Run(refused));
    EXPECT_FALSE(refused.Result());
    // The refused name must not reach the stored team, which still has its empty name.
    EXPECT_EQ(store().FindTeam(2)->name, "");
    server.Expect(CmdCode::SetHeroTeamName).ReplyWithoutBody(0);
    auto accepted = logic().EditName("Alpha");
    ASSERT_NO_FATAL_FAILURE(Run(accepted));
    EXPECT_TRUE(accepted.Result());
    auto body = LastBody<Proto::CmdSetHeroTeamNameReqMsg>(CmdCode::SetHeroTeamName);
    EXPECT_EQ(body.teamid(), 2);
    EXPECT_EQ(body.name(), "Alpha");
    EXPECT_EQ(store().FindTeam(2)->name, "Alpha");
    // Both the stored team and the copy being edited take the name, so they do not drift apart.
    EXPECT_EQ(logic().editingTeam->name, "Alpha");
}

TEST_F(GameplayLogicTest, QuickFillTakesTheFiveBestByScoreOnTheirStandsAndKeepsTheAssist) {
    // Six heroes for five places, so exactly one has to be left out.
    ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 30), HeroData(12, 1002, 25), HeroData(13, 1003, 20),
                                      HeroData(14, 1004, 15), HeroData(15, 1005, 10), HeroData(16, 1006, 1)},
                                     {TeamData(1, {11}, {{0, 11}})}, 1)));
    Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 1);
    auto assist = std::make_shared<AssistHero>();
    logic().editingTeam->assistHero = assist;

    // The expected heroes are worked out with HeroItemSorter rather than written down as uids, so
    // the test holds when the scoring numbers change.
    std::vector<std::shared_ptr<HeroItemData>> all;
    for (const auto& [uid, hero] : *store().Heroes()) {
        all.push_back(std::make_shared<HeroItemData>(hero));
        // Refreshes the item's sort values before the list is sorted by them.
        all.back()->UpdateSort();
    }
    HeroItemSorter::SortByType(all, HeroSortType::SORT_BY_SCORE);
    const int64_t worst = all.back()->hero->heroUid;
    // Taken out before the recovery pick below, so that hero comes from the five chosen and not
    // from all six.
    all.pop_back();
    const int64_t bestRecovery = HeroItemSorter::Top(all, HeroSortType::SORT_BY_RECOVERY).value()->hero->heroUid;

    logic().QuickSetTeam();
    const auto& team = *logic().editingTeam;
    // An assert, because front() below needs a non-empty order.
    ASSERT_EQ(team.heroOrder.size(), 5u);
    EXPECT_FALSE(team.Contains(worst));
    // The best recovery hero leads the order and gets stand 7, whatever its place by score.
    EXPECT_EQ(team.heroOrder.front(), bestRecovery);
    EXPECT_EQ(team.heroes.at(7), bestRecovery);
    std::set<int32_t> stands;
    for (const auto& [pos, uid] : team.heroes) stands.insert(pos);
    // Six stands for five heroes: 1, 3, 6, 7 and 8 carry members, while 2 stays reserved for the
    // assist with uid 0.
    EXPECT_EQ(stands, (std::set<int32_t>{1, 2, 3, 6, 7, 8}));
    EXPECT_EQ(team.heroes.at(2), 0);
    // Compares pointers: the quick fill keeps the same assist object.
    EXPECT_EQ(team.assistHero, assist);
    EXPECT_TRUE(logic().TeamChanged());
}

TEST_F(GameplayLogicTest, CustomTeamPlacesOwnedHeroesByIdAndIgnoresAMalformedText) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Prepared(ConstGameplay::BATTLE_TYPE_GUIDE, 1);
    // The text is pairs of stand and hero id: 1001 goes to stand 7 as uid 11 and 1003 to stand 1
    // as uid 13. Nobody owns 9999, so its pair is dropped and stand 4 gets no entry.
    logic().SetCustomTeam("7,1001,4,9999,1,1003");
    // The order follows the text, while the map is sorted by stand. The earlier members and the
    // reserved stand 2 are replaced along with the rest.
    EXPECT_EQ(logic().editingTeam->heroOrder, (std::vector<int64_t>{11, 13}));
    EXPECT_EQ(logic().editingTeam->heroes, (std::map<int32_t, int64_t>{{1, 13}, {7, 11}}));
    // An odd number of entries, a part that is no number and an empty text: each must leave the
    // last good team untouched rather than half apply.
    for (const char* bad : {"7,1001,4", "7,x", ""}) {
        logic().SetCustomTeam(bad);
        EXPECT_EQ(logic().editingTeam->heroOrder, (std::vector<int64_t>{11, 13})) << bad;
    }
}

TEST_F(GameplayLogicTest, AnAssistTakesTheReservedStandAndLeavingItKeepsTheReservation) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Prepared(ConstGameplay::BATTLE_TYPE_CHALLENGE, 1);
    auto player = std::make_shared<AssistPlayer>();
    player->playerId = 88;
    player->assistHero = std::make_shared<AssistHero>();
    logic().ChangeAssistHero(player);
    EXPECT_EQ(logic().editingTeam->assistPlayerId, 88);
    // The assist is not written into the stand map. The stand keeps uid 0, and who the assist is
    // comes from assistPlayerId and assistHero.
    EXPECT_EQ(logic().editingTeam->heroes.at(2), 0);
    // Remembered apart from the team, because the friend prompt after the battle asks about this
    // player.
    EXPECT_EQ(logic().lastAssistPlayer, player);

    // A null player takes the assist off the team but leaves the stand reserved.
    logic().ChangeAssistHero(nullptr);
    EXPECT_EQ(logic().editingTeam->assistPlayerId, 0);
    EXPECT_EQ(logic().editingTeam->assistHero, nullptr);
    EXPECT_EQ(logic().editingTeam->heroes.at(2), 0);

    // Onto a member's stand: the member leaves the order, so no member is left without a stand.
    logic().ChangeAssistHeroPos(player, 1);
    // Stand 1 belonged to hero 13; it now carries the assist's mark of 0.
    EXPECT_EQ(logic().editingTeam->heroes.at(1), 0);
    EXPECT_FALSE(logic().editingTeam->Contains(13));
}

TEST_F(GameplayLogicTest, LogoutLeavesNothingOfTheAccount) {
    ASSERT_NO_FATAL_FAILURE(Join());
    Prepared(ConstGameplay::BATTLE_TYPE_DUNGEON, 5);
    // Fill the fields with something first, so that finding them empty after the logout means they
    // were cleared.
    logic().lastAssistPlayer = std::make_shared<AssistPlayer>();
    logic().customBubble[1][3] = 2;
    logic().rewards.push_back(RewardInfo::ValueOf(3, 1, 10));
    // The session's logout reaches the controller through the port the battle flow registers.
    GameplayFlow::RegisterAll();
    ASSERT_TRUE(BattleEntryPort::IsRegistered());
    BattleEntryPort::Get().ClearAtLogout();
    // No team is left to edit; it has to be prepared again after the next login.
    EXPECT_EQ(logic().editingTeam, nullptr);
    EXPECT_EQ(logic().lastAssistPlayer, nullptr);
    EXPECT_TRUE(logic().customBubble.empty());
    EXPECT_TRUE(logic().rewards.empty());
    EXPECT_EQ(logic().battleType, 0);
    // The team id goes back to 1, not to 0 as the battle type does.
    EXPECT_EQ(logic().teamId, 1);
}

// ---- play speed ---------------------------------------------------------------------------------

TEST_F(GameplayLogicTest, PlaySpeedReadsOnlyOneToThreeAndCyclesWithTheUnlock) {
    auto& prefs = engine::Preferences::Of(engine::Engine::Get());
    struct Stored {
        std::optional<int32_t> value;
        // A missing value and the out-of-range 0 and 4 all fall back to speed 2; 1 and 3 are taken
        // as stored.
        int32_t speed;
    } stored[] = {{std::nullopt, 2}, {0, 2}, {4, 2}, {3, 3}, {1, 1}};
    for (const auto& s : stored) {
        // Removes the previous case's value, since the case without a value writes nothing.
        prefs.DeleteKey(GameplayLogic::PLAY_SPEED_KEY);
        if (s.value) prefs.SetInt(GameplayLogic::PLAY_SPEED_KEY, *s.value);
        logic().LoadPlaySpeed();
        EXPECT_EQ(logic().playSpeed, s.speed);
    }
    logic().playSpeed = 2;
    // With speed 3 locked, the step up from 2 shows the locked notice and wraps to 1 instead.
    neighbours->unlocked = false;
    logic().ChangePlaySpeed();
    EXPECT_EQ(logic().playSpeed, 1);
    EXPECT_EQ(neighbours->calls, (std::vector<std::string>{"Locked 202 3"}));
    // The new speed is stored at the change itself, with no separate save call.
    EXPECT_EQ(prefs.GetInt(GameplayLogic::PLAY_SPEED_KEY), 1);
    neighbours->unlocked = true;
    // Unlocked, two changes lead from 1 over 2 to 3, and the one after them wraps back to 1.
    logic().ChangePlaySpeed();
    logic().ChangePlaySpeed();
    EXPECT_EQ(logic().playSpeed, 3);
    logic().ChangePlaySpeed();
    EXPECT_EQ(logic().playSpeed, 1);
}

// ---- battle lines -----------------------------------------------------------------------------------

TEST_F(GameplayLogicTest, BattleLinesAreDrawnByWeightForcedOnceAndChosenOnce) {
    texts.Put("PropBattleDialog.txt",
              "id|heroId|type|weight|duration|showType|nextDialog|text\r\n"
              "1|1001|3|3000|1500|1|-1|a\r\n2|1001|3|2000|1500|1|-1|b\r\n3|1001|4|0|1500|1|-1|c\r\n"
              "4|1001|6|100|1500|1|-1|d\r\n");
    auto load = PropBattleDialog::Load();
    ASSERT_TRUE(load.IsCompleted());
    // A fixed seed makes the draws the same on each run.
    engine::Random random(42);
    logic().SetRandom(&random);

    // Counted by line id, with 0 standing for no line.
    std::map<int32_t, int> seen;
    for (int i = 0; i < 400; ++i) ++seen[logic().GetBattleDialog(0, 1001, 3)];
    // Half the range is silence; the lines in proportion 3 : 2.
    EXPECT_GT(seen[0], 150);
    EXPECT_LT(seen[0], 250);
    EXPECT_GT(seen[1], seen[2]);

    // Forced: always a line, once.
    logic().SetBattleDialogType(0, 3);
    // Unforced, about half of these draws would be silent, so thirty lines in a row show that the
    // mark works. The mark set for 0 above waits meanwhile.
    for (int i = 0; i < 30; ++i) {
        logic().SetBattleDialogType(5, 3);
        EXPECT_NE(logic().GetBattleDialog(5, 1001, 3), 0);
    }
    // The mark for 0 outlasted all the draws for 5, so marks are kept per first argument. Using it
    // up leaves the map empty, without a bare inner entry.
    EXPECT_NE(logic().GetBattleDialog(0, 1001, 3), 0);
    EXPECT_TRUE(logic().toShowBubble.empty());
    // A kind without a weighted line keeps its mark.
    logic().SetBattleDialogType(0, 4);
    EXPECT_EQ(logic().GetBattleDialog(0, 1001, 4), 0);
    // Reading with [] would create a missing entry as false, so true means the mark was kept.
    EXPECT_TRUE(logic().toShowBubble[0][4]);

    // A chosen line comes once, even for a kind the hero has no line of.
    logic().customBubble[2][9] = 77;
    // No row 77 exists in the table: a chosen line is handed out as stored, without a draw by
    // weight.
    EXPECT_EQ(logic().GetBattleDialog(2, 1001, 9), 77);
    // The first call used the line up, and kind 9 has no row to draw from, so 0 comes back.
    EXPECT_EQ(logic().GetBattleDialog(2, 1001, 9), 0);
    // The tutorial's step stores a line of another kind than the guide's.
    logic().SetBattleDialog(3, 2);
    EXPECT_EQ(logic().customBubble[3][3], 2);
    // The controller is shared and outlives this test, while the random source is a local. The
    // pointer has to be dropped before that local is destroyed.
    logic().SetRandom(nullptr);
}

TEST_F(GameplayLogicTest, TheTurnConditionNamesItsTurnsAsANumeral) {
    // The digits are picked by position, 0 to 10. For 12 that is the character at 10 followed by
    // the one at 2, with no leading one.
    messages->texts[4] = "零一二三四五六七八九十";
    texts.Put("PropBattleCondition.txt", "id|text\r\n1|全灭敌人\r\n3|{0}回合内获胜\r\n");
    auto load = PropBattleCondition::Load();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(GameplayLogic::GetBattleCondText(3, 12), "十二回合内获胜");
    // A text without a placeholder comes back as it is and the turn count is ignored.
    EXPECT_EQ(GameplayLogic::GetBattleCondText(1, 12), "全灭敌人");
    // A condition id without a row gives an empty text.
    EXPECT_EQ(GameplayLogic::GetBattleCondText(9, 1), "");
}

}  // namespace
