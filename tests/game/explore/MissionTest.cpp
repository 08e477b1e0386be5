// Dispatch missions: the fifteen slots' load, push 2101 and day change, the client's checks
// before each action, the requests, the start window's element rules, the display order and
// the completion badge against the manual clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdMission.pb.h"
#include "game/config/PropHero.h"
#include "game/config/PropMission.h"
#include "game/core/Events.h"
#include "game/core/TimerManager.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/MissionLogic.h"
#include "game/player/CurrencyDataManager.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/session/SessionTestSupport.h"

using namespace game;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One `missions` row of a server message. `heroes` defaults to empty, so `{3, 2, 0}` reads as slot
// 3 holding mission 2, finish time 0 and nobody sent.
struct Slot {
    int32_t index, missionId;
    int64_t finishTime;
    std::vector<int64_t> heroes = {};
};

// Serves the load reply and push 2101 alike, because both message types have a repeated `missions`
// field with the same setters. Rows are copied as given, without a range check, so a test can name
// slot 15 or -1 on purpose.
template <class M>
M Slots(std::initializer_list<Slot> slots) {
    M msg;
    for (const Slot& s : slots) {
        auto* data = msg.add_missions();
        data->set_index(s.index);
        data->set_missionid(s.missionId);
        data->set_finishtime(s.finishTime);
        for (int64_t h : s.heroes) data->add_heroes(h);
    }
    return msg;
}

// Tests script an answer on `server`, drive tasks through `host`, then read the manager's slots,
// the event names in `spy` and the boxes in `messages`. Manager and logic are singletons, so a
// test also sets their fields directly.
class MissionTest : public exploretest::ExploreTest {
protected:
    MissionTest() {
        for (auto load : {&PropMission::Load}) {
            auto task = load();
            EXPECT_TRUE(task.IsCompleted());
            task.Result();
        }
        // Registered before any test pushes, since push 2101 is meant to travel through
        // MissionHandler to the slots.
        net().RegisterHandler<MissionHandler>();
    }
    MissionDataManager& data() { return MissionDataManager::Instance(); }
    MissionLogic& logic() { return MissionLogic::Instance(); }
    int64_t Now() { return host.Clock().UtcNowMs(); }
    // The reply is taken by value because the refresh count is written into it. That argument
    // overwrites any count the caller had set. The answer is scripted before the load starts, and
    // a non-zero `code` plays a refusal, for which this returns false.
    bool LoadSlots(int16_t code, Proto::CmdLoadMissionDataRspMsg reply, int32_t refreshCount = 0) {
        reply.set_refreshcount(refreshCount);
        server.Expect(CmdCode::LoadMissionData).Reply(code, reply);
        return Load(data());
    }
    // Slots 0..n-1 occupied (running an hour), slot 14 idle with `missionId`.
    void LoadOccupied(int n, int32_t missionId) {
        Proto::CmdLoadMissionDataRspMsg reply;
        // Slots() builds a one-row message and its row 0 is copied across. Each of these slots
        // runs mission 1 and ends 3,600,000 ms after the clock's present time.
        for (int i = 0; i < n; ++i) *reply.add_missions() = Slots<Proto::CmdLoadMissionDataRspMsg>({{i, 1, Now() + 3600000}}).missions(0);
        *reply.add_missions() = Slots<Proto::CmdLoadMissionDataRspMsg>({{14, missionId, 0}}).missions(0);
        // A fatal assertion leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(LoadSlots(0, reply));
    }
    template <class T>
    void Run(engine::Task<T> task) {
        // Waits for the end of the task and says nothing about whether the request was accepted;
        // the tests check that on the data afterwards. The task is taken by value, so a named one
        // has to be moved in.
        ASSERT_TRUE(host.RunUntilIo([&] { return task.IsCompleted(); }));
    }
    // Dereferences without a null check, so use it only for slots 0 to 14 after a load has
    // succeeded. GetMission() gives null for slot 15.
    const Mission& SlotAt(int32_t i) { return *data().GetMission(i); }
};

TEST_F(MissionTest, LoadMakesFifteenSlotsAndAPushChangesOnlyTheSlotsItNames) {
    // Four rows, of which two lie outside 0 to 14. The load has to succeed all the same and drop
    // just those two.
    auto reply = Slots<Proto::CmdLoadMissionDataRspMsg>({{3, 2, 0}, {7, 1, 5000, {11, 12}}, {15, 4, 0}, {-1, 4, 0}});
    reply.set_started(true);
    ASSERT_TRUE(LoadSlots(0, reply, 1));
    ASSERT_TRUE(data().Missions());
    ASSERT_EQ(data().Missions()->size(), 15u);
    EXPECT_EQ(SlotAt(3).missionId, 2);
    EXPECT_THAT(SlotAt(7).heroes, ElementsAre(11, 12));
    EXPECT_EQ(SlotAt(0).missionId, 0);  // unnamed slots stay empty
    EXPECT_EQ(data().GetMission(15), nullptr);
    EXPECT_EQ(data().refreshCount, 1);
    EXPECT_TRUE(data().started);

    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateMission,
                                       Slots<Proto::CmdPushUpdateMissionRspMsg>({{7, 3, 0}, {20, 1, 0}})));  // slot 20 is skipped
    // One event for the whole push, though it carried two rows.
    EXPECT_THAT(spy.Names(), ElementsAre("OnMissionChanged"));
    EXPECT_EQ(SlotAt(7).missionId, 3);
    // The pushed row named no heroes, and 11 and 12 are gone: a row replaces its slot whole
    // instead of being merged into it.
    EXPECT_THAT(SlotAt(7).heroes, IsEmpty());
    EXPECT_EQ(SlotAt(3).missionId, 2);

    EXPECT_FALSE(LoadSlots(6, Slots<Proto::CmdLoadMissionDataRspMsg>({})));
    EXPECT_EQ(SlotAt(7).missionId, 3);  // a refused load keeps the slots

    data().ClearData();
    EXPECT_FALSE(data().Missions());
    EXPECT_FALSE(data().started);
    ASSERT_NO_FATAL_FAILURE(PushSilently(CmdCode::PushUpdateMission, Slots<Proto::CmdPushUpdateMissionRspMsg>({{2, 1, 0}})));
    EXPECT_FALSE(data().Missions());  // a push before the next load is skipped
}

TEST_F(MissionTest, DayChangeReloadsAndRedrawsOnlyWhenTheLoadSucceeds) {
    // The refresh count starts at 2 so that its fall to 0 after the day change can be seen.
    ASSERT_TRUE(LoadSlots(0, Slots<Proto::CmdLoadMissionDataRspMsg>({{0, 1, 0}}), 2));
    server.Expect(CmdCode::LoadMissionData).Reply(0, Slots<Proto::CmdLoadMissionDataRspMsg>({{1, 2, 0}}));
    // Nobody waits for this task; the test waits for the redraw event instead. The checks below
    // then show that the new slots are in place once the event has been seen.
    data().OnDayChange().Forget();
    ASSERT_TRUE(host.RunUntilIo([&] { return spy.Names().size() == 1; }));
    // The second reply does not name slot 0, so its mission 1 is gone: a load rebuilds the slots
    // and keeps nothing of the old ones.
    EXPECT_EQ(SlotAt(0).missionId, 0);
    EXPECT_EQ(SlotAt(1).missionId, 2);
    EXPECT_EQ(data().refreshCount, 0);

    server.Expect(CmdCode::LoadMissionData).Reply(3, Slots<Proto::CmdLoadMissionDataRspMsg>({}));
    auto failed = data().OnDayChange();
    ASSERT_TRUE(Finish(failed));
    EXPECT_FALSE(failed.Result());
    // Still the one event of the first day change. The refused load reports false, redraws nothing
    // and leaves slot 1 as it was.
    EXPECT_EQ(spy.Names().size(), 1u);
    EXPECT_EQ(SlotAt(1).missionId, 2);
}

TEST_F(MissionTest, StartIsRefusedAtTenOccupiedSlotsAndShortOfInformation) {
    // Mission 3 costs 30 information.
    struct Case {
        // Counts the running slots apart from slot 14, which holds the idle mission about to be
        // started. Ten are refused even with 1000 information, while nine leave room for one more.
        int occupied;
        int32_t information;
        std::vector<std::string> texts;
        bool prepared;
    };
    const Case cases[] = {
        {10, 1000, {"error 2101"}, false},
        {9, 1000, {}, true},
        {0, 30, {}, true},
        {0, 29, {"error 803"}, false},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(LoadOccupied(c.occupied, 3));
        CurrencyDataManager::Instance().information = c.information;
        // The cases share one fixture and one logic object. Without this reset, the "error 2101"
        // of the first case would still be in the list when the second is compared.
        messages->shown.clear();
        logic().missionHeros.clear();
        // Holding exactly the cost is enough: 30 information prepares mission 3, and 29 gives
        // error 803.
        EXPECT_EQ(logic().OnButtonStartClick(14), c.prepared) << c.occupied << "/" << c.information;
        EXPECT_EQ(messages->shown, c.texts) << c.occupied << "/" << c.information;
        if (c.prepared) {
            EXPECT_EQ(logic().startingMissionIndex, 14);
            // Accepting the click only prepares the window: mission 3 gets three hero places, and
            // no start request is scripted here.
            EXPECT_EQ(logic().missionHeros.size(), 3u);
        }
    }
}

TEST_F(MissionTest, SpeedUpConfirmsWithThePriceAndSendsTheSlot) {
    ASSERT_NO_FATAL_FAILURE(LoadOccupied(1, 1));  // slot 0 runs mission 1, 10 coins to finish at once
    // One coin below the price of 10, so the click ends in error 801 and no confirmation opens.
    CurrencyDataManager::Instance().coin = 9;
    logic().OnButtonSpeedUpClick(0);
    EXPECT_THAT(messages->shown, ElementsAre("error 801"));
    CurrencyDataManager::Instance().coin = 10;
    logic().OnButtonSpeedUpClick(0);
    // `shown` keeps growing, so the earlier error is listed again. The confirmation carries the
    // price after the colon.
    EXPECT_THAT(messages->shown, ElementsAre("error 801", "confirm 2101:10"));
    EXPECT_EQ(server.Count(CmdCode::SpeedUpMission), 0);

    server.Expect(CmdCode::SpeedUpMission)
        .WithBody([](const testsupport::Request& r) {
            return sessiontest::BodyOf<Proto::CmdSpeedUpMissionReqMsg>(r).index() == 0;
        })
        .ReplyWithoutBody(0);
    // Plays the player's consent. The request starts from this callback, which hands no task back,
    // so the test waits for the server's count instead.
    messages->ok();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::SpeedUpMission) == 1; }));
}

TEST_F(MissionTest, CompleteAllIsSentOnlyWhileASlotIsFinished) {
    // Neither slot counts as finished: slot 0 has 60 seconds to go, and slot 1 has finish time 0,
    // which means not started and not a time long past.
    ASSERT_TRUE(LoadSlots(0, Slots<Proto::CmdLoadMissionDataRspMsg>({{0, 1, Now() + 60000}, {1, 2, 0}})));
    ASSERT_NO_FATAL_FAILURE(Run(logic().CompleteAllMission()));
    EXPECT_EQ(server.Count(CmdCode::CompleteAllMission), 0);

    // A finish time 1 ms before the present is enough to make slot 2 finished and let the request
    // out.
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateMission, Slots<Proto::CmdPushUpdateMissionRspMsg>({{2, 1, Now() - 1}})));
    server.Expect(CmdCode::CompleteAllMission).ReplyWithoutBody(0);
    ASSERT_NO_FATAL_FAILURE(Run(logic().CompleteAllMission()));
    EXPECT_EQ(server.Count(CmdCode::CompleteAllMission), 1);
}

TEST_F(MissionTest, RefreshRaisesTheDayCountToTwoAtMost) {
    ASSERT_TRUE(LoadSlots(0, Slots<Proto::CmdLoadMissionDataRspMsg>({}), 1));
    server.Expect(CmdCode::RefreshMission).ReplyWithoutBody(4);
    ASSERT_NO_FATAL_FAILURE(Run(logic().RefreshMission()));
    EXPECT_EQ(data().refreshCount, 1);
    EXPECT_THAT(spy.Names(), IsEmpty());
    // Both requests are sent and accepted, but the count goes from 1 to 2 and then stays there.
    server.Expect(CmdCode::RefreshMission).ReplyWithoutBody(0).Times(2);
    ASSERT_NO_FATAL_FAILURE(Run(logic().RefreshMission()));
    ASSERT_NO_FATAL_FAILURE(Run(logic().RefreshMission()));
    EXPECT_EQ(data().refreshCount, 2);
    // Two accepted refreshes leave one event, the one for the step from 1 to 2.
    EXPECT_THAT(spy.Names(), ElementsAre("OnMissionChanged"));
}

TEST_F(MissionTest, StartSendsThePreparedHeroesOnceAndMarksTheAccountOnSuccess) {
    ASSERT_NO_FATAL_FAILURE(LoadOccupied(0, 2));  // mission 2 needs two water heroes
    // Called directly, without the checks of the start click. It has to come first because it
    // creates the places in `missionHeros` that the next lines index.
    logic().PrepareMission(14);
    // The first number is the hero's own id, which goes into the request; the second is the config
    // id that gives its element.
    logic().missionHeros[0].hero = MissionHeroItemData::Hero{501, 1002};
    logic().missionHeros[1].hero = MissionHeroItemData::Hero{502, 1002};
    std::vector<int64_t> sent;
    server.Expect(CmdCode::StartMission)
        .WithBody([&](const testsupport::Request& r) {
            auto body = sessiontest::BodyOf<Proto::CmdStartMissionReqMsg>(r);
            sent.assign(body.heroes().begin(), body.heroes().end());
            return body.index() == 14;
        })
        .Hold()
        .ReplyWithoutBody(0);
    // The answer is held back, so the second call below falls while the first request is still
    // under way.
    auto first = logic().StartMission();
    auto second = logic().StartMission();  // a double tap sends nothing
    EXPECT_TRUE(second.IsCompleted());
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::StartMission) == 1; }));
    // The request has reached the server, yet the mark is still off: it is set by the successful
    // answer and not by sending.
    EXPECT_FALSE(data().started);
    server.ReleaseHeld();
    ASSERT_NO_FATAL_FAILURE(Run(std::move(first)));
    EXPECT_THAT(sent, ElementsAre(501, 502));
    EXPECT_TRUE(data().started);
}

TEST_F(MissionTest, ElementRulesCountEachRequirementByItsRank) {
    // Hero elements come from this table, so it has to be loaded before the element counts are
    // asked for.
    for (auto load : {&PropHero::Load}) {
        auto task = load();
        task.Result();
    }
    // Mission 2 needs water (2) twice; hero 1002 is water, 1001 fire. Slot 5 is away with 777.
    ASSERT_TRUE(LoadSlots(0, Slots<Proto::CmdLoadMissionDataRspMsg>({{1, 2, 0}, {5, 1, Now() + 1000, {777}}})));
    logic().PrepareMission(1);
    auto items = logic().ElementItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].element, 2);
    // `count` is the requirement's rank among those of the same element. The first water entry is
    // met by one water hero, the second only by two.
    EXPECT_EQ(items[0].count, 1);
    EXPECT_EQ(items[1].count, 2);

    logic().missionHeros[0].hero = MissionHeroItemData::Hero{501, 1002};
    logic().missionHeros[1].hero = MissionHeroItemData::Hero{502, 1001};
    // 501 is water and 502 is fire, so the water count is 1. That meets the entry of rank 1 but
    // not the one of rank 2, giving a fit count of 1.
    EXPECT_EQ(logic().GetElementCount(2), 1);
    EXPECT_FALSE(logic().IsElementEnough());
    EXPECT_EQ(logic().ElementFitCount(), 1);
    EXPECT_TRUE(logic().IsHeroSelected(502));
    // The two questions look at different places: IsHeroSelected() at the heroes put into the
    // start window, IsHeroSelectedOther() at those already away in a slot, such as 777 in slot 5.
    EXPECT_FALSE(logic().IsHeroSelected(777));
    EXPECT_TRUE(logic().IsHeroSelectedOther(777));
    EXPECT_FALSE(logic().IsHeroSelectedOther(501));

    // Swapping the fire hero for a water one is enough; nothing has to be told of the change
    // before the results are read again.
    logic().missionHeros[1].hero = MissionHeroItemData::Hero{503, 1002};
    EXPECT_TRUE(logic().IsElementEnough());
    EXPECT_EQ(logic().ElementFitCount(), 2);
}

TEST_F(MissionTest, TheListShowsFinishedThenIdleThenRunningByQualityMissionAndSlot) {
    // One time is used for the rows and for DisplayOrder(), so no row can move to another group in
    // between.
    const int64_t now = Now();
    ASSERT_TRUE(LoadSlots(0, Slots<Proto::CmdLoadMissionDataRspMsg>({
                                 {0, 1, now + 1000},  // running
                                 {1, 1, 0},           // idle, quality 1
                                 {2, 4, 0},           // idle, quality 4
                                 {3, 2, now - 1},     // finished
                                 {4, 1, 0},           // idle, same mission as slot 1
                                 {5, 0, 0},           // no mission: not shown
                             })));
    std::vector<int32_t> order;
    for (const Mission* m : data().DisplayOrder(now)) order.push_back(m->index);
    // Slot 3 is finished and leads. Among the idle, slot 2 has the higher quality; slots 1 and 4
    // tie on quality and mission, so the lower slot comes first. Slot 0 is running and comes last.
    EXPECT_THAT(order, ElementsAre(3, 2, 1, 4, 0));
}

TEST_F(MissionTest, TheBadgeNoticesAFinishedMissionAtTheNextTenSecondTick) {
    ASSERT_TRUE(LoadSlots(0, Slots<Proto::CmdLoadMissionDataRspMsg>({{0, 1, Now() + 5000}})));
    MissionCompleteRedDotNode badge;
    badge.Init();
    EXPECT_FALSE(badge.GetRedDotState());
    // One second past the end of the mission, which was 5000 ms away.
    host.Clock().AdvanceMs(6000);
    EXPECT_FALSE(badge.GetRedDotState());  // no event marks the end of a mission
    // Fired by hand, as moving the clock alone left the badge unchanged. On the tick the badge
    // compares the finish time with the clock again.
    TimerManager::Instance().sec10TimerEvent.Fire();
    EXPECT_TRUE(badge.GetRedDotState());

    // Finish time 0 makes the slot idle again. The push's own event turns the badge off, with no
    // need for another tick.
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateMission, Slots<Proto::CmdPushUpdateMissionRspMsg>({{0, 1, 0}})));  // completed
    EXPECT_FALSE(badge.GetRedDotState());
    badge.Clear();
}

}  // namespace
