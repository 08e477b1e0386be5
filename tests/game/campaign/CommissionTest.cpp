// Side commissions: the join's load, pushes, the day change and logout against the scripted
// server; accept, complete, give up and the daily reward with their single request per tap;
// what a marker or a list cell does; the end of a commission story; the badges; the window.

#include <gtest/gtest.h>

#include "CmdCommission.pb.h"
#include "game/campaign/CommissionCell.h"
#include "game/shop/ShopViews.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/CommissionHandler.h"
#include "game/campaign/CommissionLogic.h"
#include "game/campaign/UICommission.h"
#include "game/config/ConstCommission.h"
#include "game/config/PropCommission.h"
#include "game/config/PropCommissionLevel.h"
#include "tests/game/campaign/CampaignTestSupport.h"

using namespace game;

namespace {

// These short names feed both the records sent by the scripted server and the states expected
// afterwards. A completion can go straight from NEW to COMPLETED; the tests do not require
// RECEIVED in between.
constexpr int32_t NEW = ConstCommission::COMMISSION_STATE_NEW;
constexpr int32_t RECEIVED = ConstCommission::COMMISSION_STATE_RECEIVED;
constexpr int32_t COMPLETED = ConstCommission::COMMISSION_STATE_COMPLETED;
// Sample tables: commission 1 is a story commission (level 1 target 2, level 2 target 6),
// commission 2 a target commission (level 1 target 3, jump 7, stories 90021 / 90022).
constexpr int32_t STORY = 1;
constexpr int32_t TARGET = 2;

// Builds one commission record as the server would send it. The same message type goes into load
// replies, into pushes and straight into CommissionState::Load, so every test describes its
// starting point in this form.
Proto::CommissionStateData Record(int32_t id, int32_t state, int32_t level, int64_t value) {
    Proto::CommissionStateData record;
    record.set_commissionid(id);
    record.set_state(state);
    record.set_level(level);
    record.set_value(value);
    return record;
}

// Adds the commission tables, window and message handler to the campaign fixture and counts the
// two commission events. Tests set the starting data with Load, queue the server's answer, call
// the logic, then compare the held state and the counters.
class CommissionTest : public campaigntest::CampaignTest {
protected:
    void SetUp() override {
        // The base set-up must come first: it readies the host, the player and the sample tables
        // that the steps below build on. ASSERT_NO_FATAL_FAILURE stops here if it failed, since a
        // fatal assertion only leaves the function it is in.
        ASSERT_NO_FATAL_FAILURE(CampaignTest::SetUp());
        ASSERT_TRUE(Await(PropCommission::Load()));
        ASSERT_TRUE(Await(PropCommissionLevel::Load()));
        UIWindowRegistry::Instance().Register<UICommission>();
        NetManager::Instance().RegisterHandler<CommissionHandler>();
        // The counters add up over the whole test, so a test that checks several cases resets them
        // itself. A plain load does not raise this event; pushes, successful day changes and state
        // changes through the logic do.
        changedWatch = Events::OnCommissionChanged.Subscribe([this] { ++changed; });
        mapWatch = Events::OnCommissionMapChanged.Subscribe([this] { ++mapChanged; });
    }
    static CommissionDataManager& Data() { return CommissionDataManager::Instance(); }
    static CommissionLogic& Logic() { return CommissionLogic::Instance(); }

    // Keeps the records in the given order and allows an id to appear twice, which the first test
    // uses to check which of the two is kept.
    Proto::CmdLoadCommissionDataRspMsg Reply(std::initializer_list<Proto::CommissionStateData> records,
                                             int32_t activeness = 0, int32_t receiveLevel = 0) {
        Proto::CmdLoadCommissionDataRspMsg reply;
        for (const auto& record : records) *reply.add_commissionstates() = record;
        reply.set_activeness(activeness);
        reply.set_receivelevel(receiveLevel);
        return reply;
    }
    // Replaces the held commissions through a real request and reply. The answer is queued before
    // the request goes out. Callers wrap this in ASSERT_NO_FATAL_FAILURE, because a failed
    // assertion in here would otherwise let the test run on with old data.
    void Load(const Proto::CmdLoadCommissionDataRspMsg& reply) {
        server->Expect(CmdCode::LoadCommissionData).Reply(0, reply);
        auto load = Data().LoadData();
        ASSERT_TRUE(AwaitIo(load));
    }
    // A missing id fails the test but yields an empty state instead of a null dereference, so the
    // remaining checks still report. Look the state up again after each step rather than keeping
    // the reference, since loads and give-ups change the list behind it.
    const CommissionState& Held(int32_t id) {
        const CommissionState* state = Data().Find(id);
        EXPECT_NE(state, nullptr) << id;
        static const CommissionState none;
        return state ? *state : none;
    }
    // The flag in this reply decides what a completion does: false finishes the commission, true
    // moves it to its next level.
    static Proto::CmdCompleteCommissionRspMsg Next(bool hasNext) {
        Proto::CmdCompleteCommissionRspMsg reply;
        reply.set_hasnext(hasNext);
        return reply;
    }

    int changed = 0;
    int mapChanged = 0;
    // Members are destroyed in reverse order, so the tokens go before the counters that the
    // callbacks write to.
    ReleaseToken changedWatch;
    ReleaseToken mapWatch;
};

TEST_F(CommissionTest, LoadReplacesTheListPushesReloadHeldStatesAndAFailedLoadChangesNothing) {
    // Three records with two distinct ids, hence two held states. The story commission appears
    // first as new at level 1 and again as received at level 2.
    ASSERT_NO_FATAL_FAILURE(Load(Reply({Record(STORY, NEW, 1, 0), Record(TARGET, RECEIVED, 1, 1), Record(STORY, RECEIVED, 2, 4)}, 45, 2)));
    ASSERT_EQ(Data().commissionStates.size(), 2u);
    EXPECT_EQ(Held(STORY).state, RECEIVED);  // the later record of an id wins
    EXPECT_EQ(Held(STORY).level, 2);
    EXPECT_EQ(Held(STORY).value, 4);
    EXPECT_EQ(Data().activeness, 45);
    EXPECT_EQ(Data().receiveLevel, 2);

    Proto::CmdPushUpdateCommissionStateRspMsg push;
    *push.add_commissionstates() = Record(TARGET, RECEIVED, 1, 3);
    *push.add_commissionstates() = Record(99, NEW, 1, 0);  // not held: skipped
    // The push carries two records but must raise the event once, for the message as a whole and
    // not per record.
    server->Push(CmdCode::PushUpdateCommissionState, push);
    ASSERT_TRUE(host.RunUntilIo([&] { return changed > 0; }));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Held(TARGET).value, 3);
    EXPECT_EQ(Data().Find(99), nullptr);

    // A non-zero result without a body makes LoadData return false. The two states and the
    // activeness of 45 from the first load must survive it.
    server->Expect(CmdCode::LoadCommissionData).ReplyWithoutBody(5);
    auto failed = Data().LoadData();
    EXPECT_FALSE(AwaitIo(failed));
    EXPECT_EQ(Data().commissionStates.size(), 2u);
    EXPECT_EQ(Data().activeness, 45);
}

TEST_F(CommissionTest, TheDayChangeReloadsAndTellsOnlyOnSuccessAndALoadSpanningALogoutIsDropped) {
    ASSERT_NO_FATAL_FAILURE(Load(Reply({Record(STORY, COMPLETED, 1, 2)}, 25)));
    server->Expect(CmdCode::LoadCommissionData).Reply(0, Reply({Record(TARGET, NEW, 1, 0)}, 0));
    // The task is dropped on purpose: the change event, raised once the new data is in, is what
    // tells the test that the reload is over.
    Data().OnDayChange().Forget();
    ASSERT_TRUE(host.RunUntilIo([&] { return changed == 1; }));
    EXPECT_EQ(Data().Find(STORY), nullptr);  // finished commissions go with the next load
    EXPECT_EQ(Held(TARGET).state, NEW);
    EXPECT_EQ(Data().activeness, 0);

    server->Expect(CmdCode::LoadCommissionData).ReplyWithoutBody(5);
    // A failed reload raises no event, so this time the task is kept and its completion is
    // awaited. The counter staying at 1 then shows that nobody was told.
    auto failed = Data().OnDayChange();
    ASSERT_TRUE(host.RunUntilIo([&] { return failed.IsCompleted(); }));
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Held(TARGET).state, NEW);

    // Hold keeps the reply back, so that the logout can fall between the request and its answer.
    server->Expect(CmdCode::LoadCommissionData).Reply(0, Reply({Record(STORY, NEW, 1, 0)}, 50)).Hold();
    auto late = Data().LoadData();
    // The fourth load request of this test, after the first load and the two day changes. Clearing
    // before it was sent would not test a load already under way.
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::LoadCommissionData) == 4; }));
    Data().ClearData();
    EXPECT_TRUE(Data().commissionStates.empty());
    server->ReleaseHeld();
    // The reply itself is a success with one commission and 50 activeness, yet the load reports
    // false and none of it reaches the cleared data.
    EXPECT_FALSE(AwaitIo(late));
    EXPECT_TRUE(Data().commissionStates.empty());
    EXPECT_EQ(Data().activeness, 0);
}

// Each row loads one commission, completes it once and compares state, level, activeness and both
// event counts. A finish adds 25 activeness: 10 becomes 35, while 80 would become 105 and is held
// at 100. A level-up adds none and raises no map event.
TEST_F(CommissionTest, CompletingFinishesOrLevelsUpAndActivenessStopsAtOneHundred) {
    struct Case {
        int32_t activeness;
        bool hasNext;
        int16_t result;
        int32_t state, level, activenessAfter, mapEvents, changeEvents;
    };
    for (const Case& c : {
             Case{80, false, 0, COMPLETED, 1, 100, 1, 1},  // the fourth finish of the day
             Case{100, false, 0, COMPLETED, 1, 100, 1, 1},  // a fifth keeps 100
             Case{10, false, 0, COMPLETED, 1, 35, 1, 1},
             Case{10, true, 0, RECEIVED, 2, 10, 0, 1},  // goes on at its next level
             Case{10, false, 7, NEW, 1, 10, 0, 0},  // refused: nothing changes
         }) {
        SCOPED_TRACE(testing::Message() << c.activeness << (c.hasNext ? " next" : "") << " result " << c.result);
        ASSERT_NO_FATAL_FAILURE(Load(Reply({Record(TARGET, NEW, 1, 5)}, c.activeness)));
        // Clears what earlier rows counted, so that the expected numbers are those of this row
        // alone.
        changed = mapChanged = 0;
        if (c.result == 0)
            server->Expect(CmdCode::CompleteCommission).Reply(0, Next(c.hasNext));
        else
            server->Expect(CmdCode::CompleteCommission).ReplyWithoutBody(c.result);
        auto complete = Logic().CompleteCommission(TARGET);
        // The task ends normally even when the server refuses, so the outcome has to be read from
        // the held state and not from the task.
        ASSERT_TRUE(AwaitIo(complete));
        EXPECT_EQ(Held(TARGET).state, c.state);
        EXPECT_EQ(Held(TARGET).level, c.level);
        EXPECT_EQ(Held(TARGET).value, 5);  // the server's push brings new progress
        EXPECT_EQ(Data().activeness, c.activenessAfter);
        EXPECT_EQ(mapChanged, c.mapEvents);
        EXPECT_EQ(changed, c.changeEvents);
    }
}

// The completion must wait for the task that the map's hook returns. The test controls that task
// and can therefore look at the state while the animation is still running.
TEST_F(CommissionTest, ALevelUpWaitsForTheMapsAnimationBeforeRaisingTheLevel) {
    ASSERT_NO_FATAL_FAILURE(Load(Reply({Record(STORY, RECEIVED, 1, 2)})));
    engine::TaskCompletionSource<void> animation;
    std::vector<int32_t> played;
    Logic().playCommissionUpLevel = [&](int32_t id, int32_t from, int32_t to) -> engine::Task<void> {
        played = {id, from, to};
        return animation.GetTask();
    };
    server->Expect(CmdCode::CompleteCommission).Reply(0, Next(true));
    auto complete = Logic().CompleteCommission(STORY);
    // The hook fills this list, so a non-empty list means that the reply was handled and the
    // completion now waits on the animation.
    ASSERT_TRUE(host.RunUntilIo([&] { return !played.empty(); }));
    EXPECT_EQ(played, (std::vector<int32_t>{STORY, 1, 2}));
    EXPECT_EQ(Held(STORY).state, RECEIVED);
    EXPECT_EQ(Held(STORY).level, 1);  // still the old level during the animation
    EXPECT_EQ(changed, 0);
    // Ends the animation; only now may the level go from 1 to 2 and the single change event be
    // raised.
    animation.TrySetResult();
    ASSERT_TRUE(AwaitIo(complete));
    EXPECT_EQ(Held(STORY).level, 2);
    EXPECT_EQ(changed, 1);
}

// The server may push the new level before the completion's reply lands, or while the map's
// animation plays: the level is the one the completion moved on from, plus one, never two up.
TEST_F(CommissionTest, ALevelUpTakesTheOldLevelPlusOneWhenThePushCameFirst) {
    for (const bool beforeReply : {true, false}) {
        SCOPED_TRACE(beforeReply ? "pushed before the reply" : "pushed during the animation");
        // Puts the story commission back to level 1 for each pass; the previous pass left it at
        // level 2.
        ASSERT_NO_FATAL_FAILURE(Load(Reply({Record(STORY, RECEIVED, 1, 2)})));
        engine::TaskCompletionSource<void> animation;
        bool playing = false;
        Logic().playCommissionUpLevel = [&](int32_t, int32_t, int32_t) -> engine::Task<void> {
            playing = true;
            return animation.GetTask();
        };
        Proto::CmdPushUpdateCommissionStateRspMsg push;
        *push.add_commissionstates() = Record(STORY, RECEIVED, 2, 0);
        // The server's count runs on across both passes, so the new request is recognised relative
        // to the count taken here.
        const int sent = server->Count(CmdCode::CompleteCommission);
        if (beforeReply) {
            server->Expect(CmdCode::CompleteCommission).Hold().Reply(0, Next(true));
        } else {
            server->Expect(CmdCode::CompleteCommission).Reply(0, Next(true));
        }
        auto complete = Logic().CompleteCommission(STORY);
        if (beforeReply) {
            ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteCommission) == sent + 1; }));
            server->Push(CmdCode::PushUpdateCommissionState, push);
            // The push must have been applied before the reply is released. From then on the held
            // level is already 2, and adding one to it would give 3; the completion has to work
            // from the level 1 it started with.
            ASSERT_TRUE(host.RunUntilIo([&] { return Held(STORY).level == 2; }));
            server->ReleaseHeld();
        }
        ASSERT_TRUE(host.RunUntilIo([&] { return playing; }));
        // The other order: the reply has been handled and the animation is playing when the push
        // raises the level to 2. Ending the animation must leave it at 2.
        if (!beforeReply) {
            server->Push(CmdCode::PushUpdateCommissionState, push);
            ASSERT_TRUE(host.RunUntilIo([&] { return Held(STORY).level == 2; }));
        }
        animation.TrySetResult();
        ASSERT_TRUE(AwaitIo(complete));
        EXPECT_EQ(Held(STORY).level, 2);
    }
}

TEST_F(CommissionTest, ADoubleTapSendsOneRequestAndEachRequestActsOnSuccessOnly) {
    ASSERT_NO_FATAL_FAILURE(Load(Reply({Record(STORY, NEW, 1, 0), Record(TARGET, NEW, 1, 0)}, 65, 1)));
    server->Expect(CmdCode::AcceptCommission).Reply(0, Proto::CmdAcceptCommissionRspMsg());
    // Both calls start before either is awaited, which is what a double tap amounts to. One reply
    // is queued, and the second call has to end without sending a request of its own.
    auto first = Logic().AcceptCommission(TARGET);
    auto second = Logic().AcceptCommission(TARGET);
    ASSERT_TRUE(AwaitIo(first));
    ASSERT_TRUE(AwaitIo(second));
    EXPECT_EQ(server->Count(CmdCode::AcceptCommission), 1);
    EXPECT_EQ(Held(TARGET).state, RECEIVED);

    server->Expect(CmdCode::TakeDailyActiveReward).ReplyWithoutBody(0);
    // A result of 0 without a body is enough here, since the new tier is worked out from held
    // data. With 65 activeness the integer division gives 3, so one request takes tiers 2 and 3 on
    // top of tier 1.
    auto reward = Logic().TakeDailyActiveReward();
    auto again = Logic().TakeDailyActiveReward();
    ASSERT_TRUE(AwaitIo(reward));
    ASSERT_TRUE(AwaitIo(again));
    EXPECT_EQ(server->Count(CmdCode::TakeDailyActiveReward), 1);
    EXPECT_EQ(Data().receiveLevel, 3);  // every due tier at once: 65 / 20

    server->Expect(CmdCode::GiveUpCommission).ReplyWithoutBody(4);
    auto refused = Logic().GiveUpCommission(STORY);
    ASSERT_TRUE(AwaitIo(refused));
    EXPECT_NE(Data().Find(STORY), nullptr);
    // The same id is tried again right after the refusal, so a refused request must release its id
    // just as a successful one does.
    server->Expect(CmdCode::GiveUpCommission).Reply(0, Proto::CmdGiveUpCommissionRspMsg());
    auto giveUp = Logic().GiveUpCommission(STORY);
    ASSERT_TRUE(AwaitIo(giveUp));
    EXPECT_EQ(Data().Find(STORY), nullptr);
    // The id is free again once its request is over.
    server->Expect(CmdCode::CompleteCommission).Reply(0, Next(false));
    auto complete = Logic().CompleteCommission(TARGET);
    ASSERT_TRUE(AwaitIo(complete));
    EXPECT_EQ(Held(TARGET).state, COMPLETED);
}

// Covers what a tap leads to: the window, a story, or neither. With target 3, the target
// commission at value 1 opens the window from a marker but not from a list cell. The story
// commission starts its story even at value 0, and a completed one does nothing.
TEST_F(CommissionTest, AMarkerOfAnAcceptedTargetCommissionOpensTheWindowWhereAListCellJumps) {
    struct Case {
        int32_t id, state;
        int64_t value;
        bool fromPlot;
        bool window;      // the commission window opens
        int32_t plotId;   // the story started (0: none)
    };
    for (const Case& c : {
             Case{TARGET, RECEIVED, 1, true, true, 0},
             Case{TARGET, RECEIVED, 1, false, false, 0},
             Case{TARGET, NEW, 0, false, true, 0},
             Case{TARGET, RECEIVED, 3, true, false, 90022},  // at its target: the end story
             Case{STORY, RECEIVED, 0, true, false, 90001},
             Case{STORY, COMPLETED, 9, false, false, 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.id << " state " << c.state << " value " << c.value);
        ASSERT_NO_FATAL_FAILURE(Load(Reply({Record(c.id, c.state, 1, c.value)})));
        // PlotLogic is shared by all rows, so a story started by an earlier row would otherwise
        // still be seen in this one.
        PlotLogic::Instance().plotId = 0;
        Logic().CommissionGo(c.fromPlot, c.id);
        host.RunFrames(3);
        EXPECT_EQ(Manager().GetUI<UICommission>() != nullptr, c.window);
        EXPECT_EQ(PlotLogic::Instance().plotId, c.plotId);
        // The commission's id travels as the story's parameter, the same id that
        // OnEndCommissionPlot takes when a story ends.
        if (c.plotId != 0) EXPECT_EQ(PlotLogic::Instance().plotParam, c.id);
        // Closes whatever this row opened, so that the window check of the next row starts from
        // none.
        Manager().CloseAllUI();
        host.RunFrames(3);
    }
}

TEST_F(CommissionTest, TheEndOfACommissionStoryCompletesOrAccepts) {
    ASSERT_NO_FATAL_FAILURE(Load(Reply({Record(STORY, RECEIVED, 1, 0), Record(TARGET, NEW, 1, 0)})));
    server->Expect(CmdCode::CompleteCommission).Reply(0, Next(false));
    // The value is 0 against a target of 2: for a story commission, reaching the end of the story
    // is enough.
    auto end = Logic().OnEndCommissionPlot(STORY);  // a story commission completes
    ASSERT_TRUE(AwaitIo(end));
    EXPECT_EQ(Held(STORY).state, COMPLETED);

    server->Expect(CmdCode::AcceptCommission).Reply(0, Proto::CmdAcceptCommissionRspMsg());
    auto accept = Logic().OnEndCommissionPlot(TARGET);  // offered, below target: accepted
    ASSERT_TRUE(AwaitIo(accept));
    // The end of the story's task is not taken as proof that the accept reply has landed, so the
    // state itself is awaited.
    ASSERT_TRUE(host.RunUntilIo([&] { return Held(TARGET).state == RECEIVED; }));

    auto nothing = Logic().OnEndCommissionPlot(TARGET);  // accepted, below target: nothing
    ASSERT_TRUE(AwaitIo(nothing));
    // Gives an unwanted request a few frames to go out before the counts are checked; both must
    // stay at the one request made earlier.
    host.RunFrames(3);
    EXPECT_EQ(server->Count(CmdCode::AcceptCommission), 1);
    EXPECT_EQ(server->Count(CmdCode::CompleteCommission), 1);
}

TEST_F(CommissionTest, BadgesFollowFinishesProgressAndDueTiers) {
    CommissionMapRedDotNode map;
    CommissionQuestListRedDotNode quest;
    // The offset keeps these ids apart from the two real commissions. Without it, finished(2)
    // would replace the target commission's record, as the last record of an id is the one kept.
    auto finished = [](int32_t id) { return Record(100 + id, COMPLETED, 1, 0); };
    struct Case {
        Proto::CmdLoadCommissionDataRspMsg reply;
        bool map, quest;
    };
    // With four commissions finished the map badge is off, even for one still at 1 of 3. The quest
    // badge then stays on for a commission at its target, or for an unclaimed tier: 100 / 20 is 5,
    // so it shows at receive level 4 and not at 5. With only two finished, 50 activeness does not
    // light it.
    const Case cases[] = {
        {Reply({Record(TARGET, RECEIVED, 1, 1)}), true, true},
        {Reply({Record(TARGET, RECEIVED, 1, 3), finished(1), finished(2), finished(3), finished(4)}), false, true},
        {Reply({Record(TARGET, RECEIVED, 1, 1), finished(1), finished(2), finished(3), finished(4)}, 100, 4), false,
         true},
        {Reply({Record(TARGET, RECEIVED, 1, 1), finished(1), finished(2), finished(3), finished(4)}, 100, 5), false,
         false},
        {Reply({finished(1), finished(2)}, 50, 0), false, false},
        {Reply({}), false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Both badge nodes live through all rows, so their answers must follow the data just
        // loaded and not an earlier one.
        ASSERT_NO_FATAL_FAILURE(Load(cases[i].reply));
        EXPECT_EQ(map.IsRedDot(), cases[i].map);
        EXPECT_EQ(quest.IsRedDot(), cases[i].quest);
    }
}

TEST_F(CommissionTest, TheWindowShowsTheCommissionAndClosesWhenItIsGivenUp) {
    ASSERT_NO_FATAL_FAILURE(Load(Reply({Record(TARGET, NEW, 1, 0)})));
    Manager().OpenUI<UICommission>(std::make_shared<UICommissionParam>(TARGET));
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UICommission>(); }, 30));
    auto* window = Manager().GetUI<UICommission>();
    ASSERT_NE(window, nullptr);
    const std::string text = window->Ctrl()->textCommission->Text();
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the text and leaves open what follows the goal label.
    EXPECT_EQ(text.rfind("切磋\n任务：在战斗中展示你的实力。\n目标：", 0), 0u) << text;
    EXPECT_EQ(window->Ctrl()->commissionState->CurrentState(), 0);

    server->Expect(CmdCode::GiveUpCommission).Reply(0, Proto::CmdGiveUpCommissionRspMsg());
    auto giveUp = Logic().GiveUpCommission(TARGET);
    ASSERT_TRUE(AwaitIo(giveUp));
    // Nothing here closes the window: it has to react to the loss of its commission by itself,
    // which may take some frames.
    ASSERT_TRUE(host.RunUntil([] { return Manager().GetUI<UICommission>() == nullptr; }, 30));
}

// The shown state is not simply the commission's state: a received commission shows 1 below its
// target and 2 once it gets there, with 0 for new and 3 for completed. Progress is capped, so 150
// against 3 reads 3/3.
TEST_F(CommissionTest, ACellShowsProgressUpToTheTargetAndItsState) {
    auto& object = host.Scene().CreateObject("cell");
    auto& cell = object.AddComponent<CommissionCell>();
    // The cell stands alone here, outside any window, so its views are built by hand before
    // UpdateContent fills them.
    shopview::BuildSubView(cell);
    struct Case {
        int32_t state;
        int64_t value;  // target 3
        int32_t shown;
        const char* progress;
        float fill;
    };
    for (const Case& c : {
             Case{RECEIVED, 150, 2, "3/3", 1.0f},  // beyond the target: capped, state 2
             Case{NEW, 0, 0, "0/3", 0.0f},
             Case{RECEIVED, 1, 1, "1/3", 1.0f / 3},
             Case{COMPLETED, 0, 3, "3/3", 1.0f},  // finished shows the target reached
         }) {
        SCOPED_TRACE(c.progress);
        CommissionState state;
        // Loads the state directly from a record, so the cell is tested without the server or the
        // shared commission list.
        ASSERT_NO_FATAL_FAILURE(state.Load(Record(TARGET, c.state, 1, c.value)));
        cell.UpdateContent(state);
        EXPECT_EQ(cell.shownState, c.shown);
        EXPECT_EQ(cell.textProgress->Text(), c.progress);
        // One third has no exact float value, hence a tolerance instead of equality.
        EXPECT_NEAR(cell.imageProgress->FillAmount(), c.fill, 1e-5f);
        // The activeness on offer reads the same in every state, including completed.
        EXPECT_EQ(cell.textActiveness->Text(), "25");
    }
}

}  // namespace
