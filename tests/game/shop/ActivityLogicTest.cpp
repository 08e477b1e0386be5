// The seven-day login track: load, day change, the day states, claims, the first-pay claim,
// the badge and the main screen's answers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdActivity.pb.h"
#include "game/config/ConstStore.h"
#include "game/shop/ActivityDataManager.h"
#include "game/shop/ActivityLogic.h"
#include "game/shop/PayDataManager.h"
#include "tests/game/shop/ShopTestSupport.h"

using namespace game;
using testing::ElementsAre;

namespace {

// The received days are passed on as given, repeats included. The login time is a fixed 123 that a
// test reads back.
Proto::CmdLoadActivityDataRspMsg Track(std::vector<int32_t> received, int32_t days) {
    Proto::CmdLoadActivityDataRspMsg msg;
    for (int32_t d : received) msg.add_firstloginreceive(d);
    msg.set_firstlogindays(days);
    msg.set_lastfirstlogintime(123);
    return msg;
}

class ActivityLogicTest : public shoptest::ShopTest {
protected:
    ActivityDataManager& data() { return ActivityDataManager::Instance(); }
    ActivityLogic& logic() { return ActivityLogic::Instance(); }
    bool LoadTrack(const Proto::CmdLoadActivityDataRspMsg& reply, int32_t code = 0) {
        return Load(data(), CmdCode::LoadActivityData, code, reply);
    }
    // Index 0 is day 1. A state is 0 for a day not reached, 1 for a reward waiting and 2 for one
    // received.
    std::vector<int32_t> States() {
        std::vector<int32_t> out;
        for (int32_t day = 1; day <= 7; ++day) out.push_back(logic().DayState(day));
        return out;
    }
};

TEST_F(ActivityLogicTest, DayStatesAndTheBadgeFollowTheCountedDaysAndTheReceivedSet) {
    struct Case {
        const char* name;
        std::vector<int32_t> received;
        int32_t days;
        std::vector<int32_t> states;
        bool waiting;
    };
    // The badge waits exactly when some day has state 1. In "a gap" three days are counted and 1
    // and 3 received, the latter listed twice without effect, so day 2 waits and days 4 to 7 are
    // not reached. Counts above 7 add no days: with 12 counted and six received, only day 7 is
    // left.
    const std::vector<Case> cases = {
        {"a gap", {1, 3, 3}, 3, {2, 1, 2, 0, 0, 0, 0}, true},
        {"all reached received", {1, 2}, 2, {2, 2, 0, 0, 0, 0, 0}, false},
        {"seven received", {1, 2, 3, 4, 5, 6, 7}, 9, {2, 2, 2, 2, 2, 2, 2}, false},
        {"day 7 waits beyond 7 days", {1, 2, 3, 4, 5, 6}, 12, {2, 2, 2, 2, 2, 2, 1}, true},
        {"a huge count", {}, 2'000'000'000, {1, 1, 1, 1, 1, 1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadTrack(Track(c.received, c.days)));
        EXPECT_EQ(States(), c.states);
        EXPECT_EQ(logic().HasUnreceiveSevenDaysReward(), c.waiting);
        // Each case needs a new badge, because a load fires no event that would bring an older one
        // up to date.
        SevenDaysRedDotNode badge;
        badge.OnInit();
        EXPECT_EQ(badge.state, c.waiting);
    }
    EXPECT_EQ(data().lastFirstLoginTime, 123);
    EXPECT_TRUE(spy.Names().empty());
}

TEST_F(ActivityLogicTest, AClaimAddsTheDayOnlyAfterTheServersSuccess) {
    ASSERT_TRUE(LoadTrack(Track({1}, 3)));
    SevenDaysRedDotNode badge;
    badge.OnInit();
    // The held reply leaves time to look at the state between the request and the server's answer.
    server.Expect(CmdCode::ReceiveFirstLoginReward).Hold().Reply(0, Proto::CmdReceiveFirstLoginRewardRspMsg());
    auto claim = logic().ReceiveFirstLoginReward(2);
    ASSERT_TRUE(Run(logic().ReceiveFirstLoginReward(2)));  // a double tap sends once
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::ReceiveFirstLoginReward, 1));
    EXPECT_EQ(logic().DayState(2), 1);  // unchanged until the reply
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(claim)));
    EXPECT_EQ(logic().DayState(2), 2);
    // The blocked second call fires nothing, so one successful claim gives one event.
    EXPECT_THAT(spy.Names(), ElementsAre("OnActivityChanged"));
    EXPECT_EQ(Sent<Proto::CmdReceiveFirstLoginRewardReqMsg>(CmdCode::ReceiveFirstLoginReward).at(0).day(), 2);
    EXPECT_TRUE(badge.state);  // day 3 still waits

    // A refused claim leaves day 3 waiting and fires no further event.
    server.Expect(CmdCode::ReceiveFirstLoginReward).Reply(5, Proto::CmdReceiveFirstLoginRewardRspMsg());
    ASSERT_TRUE(Run(logic().ReceiveFirstLoginReward(3)));
    EXPECT_EQ(logic().DayState(3), 1);
    EXPECT_EQ(spy.Names().size(), 1u);
}

TEST_F(ActivityLogicTest, TheFirstPayClaimMovesTheStateToReceived) {
    PayDataManager::Instance().firstPayState = ConstStore::FIRST_PAY_NOT_RECEIVE;
    // The refusal comes first, so the check after it shows that the state moves on success and not
    // on sending.
    server.Expect(CmdCode::ReceiveFirstPayReward).Reply(3, Proto::CmdReceiveFirstPayRewardRspMsg());
    ASSERT_TRUE(Run(logic().ReceiveFirstPayReward()));
    EXPECT_EQ(PayDataManager::Instance().firstPayState, ConstStore::FIRST_PAY_NOT_RECEIVE);
    server.Expect(CmdCode::ReceiveFirstPayReward).Reply(0, Proto::CmdReceiveFirstPayRewardRspMsg());
    ASSERT_TRUE(Run(logic().ReceiveFirstPayReward()));
    EXPECT_EQ(PayDataManager::Instance().firstPayState, ConstStore::FIRST_PAY_RECEIVED);
    // Two claims were sent but only the accepted one fired the event.
    EXPECT_THAT(spy.Names(), ElementsAre("OnPayChanged"));
    EXPECT_FALSE(server.Received().back().hasBody);
}

TEST_F(ActivityLogicTest, TheDayChangeReloadsAndFiresOnlyWhenTheLoadSucceeds) {
    ASSERT_TRUE(LoadTrack(Track({1}, 1)));
    server.Expect(CmdCode::LoadActivityData).Reply(0, Track({1}, 2));
    data().OnDayChange().Forget();
    // The day change was started without keeping its task, so there is nothing to wait on but its
    // event. The new count is already stored when the event arrives.
    ASSERT_TRUE(host.RunUntilIo([&] { return !spy.Names().empty(); }));
    EXPECT_EQ(data().firstLoginDays, 2);
    // The refused reply carries 5 days, so a count that is still 2 proves that none of it was
    // stored.
    server.Expect(CmdCode::LoadActivityData).Reply(7, Track({}, 5));
    EXPECT_FALSE(Run(data().DayRefresh()));
    EXPECT_EQ(data().firstLoginDays, 2);
    EXPECT_THAT(spy.Names(), ElementsAre("OnActivityChanged"));
}

TEST_F(ActivityLogicTest, LogoutDropsTheTrackAndReArmsTheAutomaticOpening) {
    ASSERT_TRUE(LoadTrack(Track({1, 2}, 4)));
    // The flag lives in the logic object, yet clearing the data manager must reset it, or the next
    // account would not get its automatic opening.
    logic().sevenDaysOpened = true;
    server.Expect(CmdCode::LoadActivityData).Hold().Reply(0, Track({1, 2, 3}, 4));
    auto late = data().LoadData();
    // The count of 2 includes the first load, so this waits until the late request has really left
    // before the logout.
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::LoadActivityData, 2));
    data().ClearData();
    EXPECT_FALSE(logic().sevenDaysOpened);
    // The received set is optional: no value means no track is loaded, which differs from a track
    // with nothing received.
    EXPECT_FALSE(data().firstLoginReceive.has_value());
    EXPECT_EQ(data().firstLoginDays, 0);
    server.ReleaseHeld();
    EXPECT_FALSE(Run(std::move(late)));  // the leaving account's reply is not stored
    EXPECT_FALSE(data().firstLoginReceive.has_value());
    // Without a track no day can be waiting, so the question is answered with false.
    EXPECT_FALSE(logic().HasUnreceiveSevenDaysReward());
}

}  // namespace
