// The gacha state: load, day change, logout, and the draw badge with its daily seen-mark.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdActivity.pb.h"
#include "CmdDraw.pb.h"
#include "game/shop/ActivityDataManager.h"
#include "game/shop/DrawDataManager.h"
#include "game/ui/RedDotDailyCheck.h"
#include "tests/game/shop/ShopTestSupport.h"

using namespace game;
using testing::ElementsAre;
using shoptest::DrawStateData;

namespace {

// States are copied in order, repeated types included. The refresh time is a fixed 42 that the
// load test reads back.
Proto::CmdLoadDrawDataRspMsg DrawReply(std::vector<Proto::DrawStateData> states, int32_t activityPool,
                                       int32_t count = 0) {
    Proto::CmdLoadDrawDataRspMsg msg;
    for (auto& s : states) *msg.add_drawstates() = s;
    msg.set_activitypoolid(activityPool);
    msg.set_drawcount(count);
    msg.set_drawrefreshtime(42);
    return msg;
}

class DrawDataManagerTest : public shoptest::ShopTest {
protected:
    DrawDataManager& data() { return DrawDataManager::Instance(); }
    bool LoadDraw(const Proto::CmdLoadDrawDataRspMsg& reply, int32_t code = 0) {
        return Load(data(), CmdCode::LoadDrawData, code, reply);
    }
    // The draw badge takes the login days from the activity data, so they are set through a load
    // there. A fatal failure leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void SetLoginDays(int32_t days) {
        Proto::CmdLoadActivityDataRspMsg reply;
        reply.set_firstlogindays(days);
        ASSERT_TRUE(Load(ActivityDataManager::Instance(), CmdCode::LoadActivityData, 0, reply));
    }
    // The badge is brought up to date by the item event, which the tests fire themselves after
    // changing the count.
    void SetTickets(int32_t n) { ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, n)})); }
};

TEST_F(DrawDataManagerTest, TheLoadKeysStatesByTypeAndGivesTypeThreeTheActivityPool) {
    ASSERT_TRUE(LoadDraw(DrawReply({DrawStateData(1, 10, 1), DrawStateData(2, 0, 0), DrawStateData(3, 5, 2), DrawStateData(1, 30, 2)}, 3001, 17)));
    ASSERT_NE(data().DrawStates(), nullptr);
    // Four entries give three states, because type 1 comes twice.
    EXPECT_EQ(data().DrawStates()->size(), 3u);
    EXPECT_EQ(data().FindState(1)->srCount, 30);  // the later entry wins
    // Type 1 uses its own number as its pool, while type 3 takes the pool id sent beside the
    // states.
    EXPECT_EQ(data().FindState(1)->pool, 1);
    EXPECT_EQ(data().FindState(3)->pool, 3001);
    EXPECT_EQ(data().ActivityPool(), 3001);
    EXPECT_EQ(data().drawCount, 17);
    EXPECT_EQ(data().drawRefreshTime, 42);
    EXPECT_TRUE(spy.Names().empty());
    EXPECT_FALSE(server.Received().back().hasBody);

    ASSERT_TRUE(LoadDraw(DrawReply({DrawStateData(1, 0, 0), DrawStateData(3, 0, 0)}, 0)));
    EXPECT_EQ(data().ActivityPool(), 0);  // no activity pool runs
    // The refused reply has no states and names pool 3001. The two states held before stay.
    EXPECT_FALSE(LoadDraw(DrawReply({}, 3001), 12));
    EXPECT_EQ(data().DrawStates()->size(), 2u);

    data().ClearData();
    EXPECT_EQ(data().DrawStates(), nullptr);
    EXPECT_EQ(data().FindState(1), nullptr);
    // After logout the count is back at 0 and the states are null, not an empty map.
    EXPECT_EQ(data().drawCount, 0);
}

TEST_F(DrawDataManagerTest, AFailedDayRefreshFiresNothingAndKeepsTheState) {
    ASSERT_TRUE(LoadDraw(DrawReply({DrawStateData(3, 0, 0)}, 3001)));
    // The reply would switch the pool to 0, so the 3001 checked below shows that it was not
    // stored.
    server.Expect(CmdCode::LoadDrawData).Reply(5, DrawReply({}, 0));
    EXPECT_FALSE(Run(data().OnDayChange()));
    EXPECT_TRUE(spy.Names().empty());
    EXPECT_EQ(data().ActivityPool(), 3001);
    // The reload after a reconnection sends nothing.
    EXPECT_TRUE(Run(data().ReloadData()));
    // The two requests are the first load and the failed refresh. ReloadData reported success
    // without adding a third.
    EXPECT_EQ(server.Count(CmdCode::LoadDrawData), 2);
}

TEST_F(DrawDataManagerTest, TheBadgeLightsWithTenTicketsUntilTheDrawWindowShowsTheNormalDraw) {
    // The mark lasts for a day, so the clock is set to a fixed noon and the whole test stays
    // within one date.
    host.Clock().SetUtcMs(coretest::Utc(2026, 12, 26, 12));
    auto& check = RedDotDailyChecks::Instance().drawNormalDailyCheck;
    ASSERT_NO_FATAL_FAILURE(SetLoginDays(1));
    ASSERT_NO_FATAL_FAILURE(SetTickets(10));
    DrawNormalRedDotNode badge;
    badge.OnInit();
    EXPECT_TRUE(badge.state);
    // Marking makes the badge look again at once, yet with a login count of 1 it stays lit.
    check.MarkChecked();  // the window showed type 1
    EXPECT_TRUE(badge.state) << "in the first two login days the mark does not dim it";

    ASSERT_NO_FATAL_FAILURE(SetLoginDays(2));
    // Loading the login days does not reach the badge, so it is updated by hand. With the count at
    // 2 the mark takes effect and dims it.
    badge.UpdateState();
    EXPECT_FALSE(badge.state);

    // Below ten tickets the mark is lifted, so ten again the same day light it again.
    ASSERT_NO_FATAL_FAILURE(SetTickets(9));
    // The event makes the badge look again. With 9 tickets it stays dark, and the same pass
    // removes the mark, which NeedCheck then shows.
    Events::OnItemChanged.Fire();
    EXPECT_FALSE(badge.state);
    EXPECT_TRUE(check.NeedCheck());
    ASSERT_NO_FATAL_FAILURE(SetTickets(12));
    // Twelve tickets are enough and the mark is gone, so the badge lights for the second time on
    // the same day.
    Events::OnItemChanged.Fire();
    EXPECT_TRUE(badge.state);
    check.MarkChecked();  // OnCheckMarked re-evaluates
    EXPECT_FALSE(badge.state);
}

}  // namespace
