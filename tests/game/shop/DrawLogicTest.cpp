// The draw's rules without its window: the price test, the activity pool's check and the draw
// request with what it stores from the reply.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdDraw.pb.h"
#include "game/config/PropDrawType.h"
#include "game/core/Events.h"
#include "game/shop/DrawDataManager.h"
#include "game/shop/DrawLogic.h"
#include "tests/game/shop/ShopTestSupport.h"

using namespace game;
using shoptest::DrawStateData;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Sample draw types: 1 the normal draw (ticket 10: 1 or 10; else 150 or 1500 coin), 2 the
// friendship draw (200 or 2000 friend points), 3 the activity draw (ticket 14).
class DrawLogicTest : public shoptest::ShopTest {
protected:
    // Looks the state up on each call, so a test reads what the last reply stored. The result is
    // dereferenced directly, so LoadDraw must have run first and the type must be 1, 2 or 3.
    DrawState& State(int32_t type) { return *DrawDataManager::Instance().FindState(type); }
};

TEST_F(DrawLogicTest, ThePriceIsFriendPointsForFriendshipAndTicketsOrElseCoinForTheOthers) {
    struct Case {
        const char* name;
        int32_t type, num, tickets, coin, friendPoints;
        bool pays;
        const char* error;
    };
    // The tickets cover the whole draw or none of it. Ten draws of type 1 with 9 tickets fall back
    // to the coin price of 1500, where 1500 pays and 1499 gives error:801.
    const Case cases[] = {
        {"friendship, enough", 2, 1, 0, 0, 200, true, nullptr},
        {"friendship, one short; coin and tickets do not count", 2, 1, 10, 99999, 199, false, "error:802"},
        {"friendship ten", 2, 10, 0, 0, 2000, true, nullptr},
        {"one ticket", 1, 1, 1, 0, 0, true, nullptr},
        {"ten tickets", 1, 10, 10, 0, 0, true, nullptr},
        {"tickets short, the coin pays", 1, 10, 9, 1500, 0, true, nullptr},
        {"tickets and coin short", 1, 10, 9, 1499, 0, false, "error:801"},
        {"no ticket, no coin", 1, 1, 0, 0, 0, false, "error:801"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CanPay shows its own error, and Shown lists every dialog collected so far, so a leftover
        // from the previous case would fail this one.
        messages->dialogs.clear();
        ASSERT_NO_FATAL_FAILURE(SetCurrencies(c.coin, c.friendPoints));
        ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, c.tickets)}));
        EXPECT_EQ(DrawLogic::CanPay(*PropDrawType::Get(c.type), c.num), c.pays);
        if (c.error)
            EXPECT_THAT(Shown(), ElementsAre(c.error));
        else
            EXPECT_THAT(Shown(), IsEmpty());
    }
}

TEST_F(DrawLogicTest, OnlyTheActivityDrawAsksForItsPoolAndAChangedPoolIsStoredAndStopsTheDraw) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(3001));
    int changed = 0;
    auto subscription = Events::OnDrawChanged.Subscribe([&] { ++changed; });
    // Type 1 passes without a request, which the count of 0 confirms. The null callback is
    // accepted here.
    EXPECT_TRUE(Run(DrawLogic::Instance().CheckPool(1, nullptr)));
    EXPECT_EQ(server.Count(CmdCode::LoadActivityPool), 0);

    Proto::CmdLoadActivityPoolRspMsg same;
    same.set_activitypoolid(3001);
    server.Expect(CmdCode::LoadActivityPool).Reply(0, same);
    EXPECT_TRUE(Run(DrawLogic::Instance().CheckPool(3, nullptr)));

    // Closed while the check was out: nothing is stored.
    Proto::CmdLoadActivityPoolRspMsg ended;
    // No pool id is set in this reply, so it reads as 0 and differs from the loaded 3001.
    server.Expect(CmdCode::LoadActivityPool).Reply(0, ended);
    EXPECT_FALSE(Run(DrawLogic::Instance().CheckPool(3, [] { return false; })));
    EXPECT_EQ(State(3).pool, 3001);
    EXPECT_EQ(changed, 0);

    // The same reply again, but now the callback returns true, so the new pool 0 is stored, the
    // event fires once and the draw is still stopped.
    server.Expect(CmdCode::LoadActivityPool).Reply(0, ended);
    EXPECT_FALSE(Run(DrawLogic::Instance().CheckPool(3, [] { return true; })));
    EXPECT_EQ(State(3).pool, 0);
    EXPECT_EQ(changed, 1);
    // The dialogs were not cleared during this test, so a single entry also proves that the
    // matching pool and the closed check showed nothing.
    EXPECT_THAT(Shown(), ElementsAre("error:901"));

    server.Expect(CmdCode::LoadActivityPool).Reply(3, same);  // refused: the draw stops
    EXPECT_FALSE(Run(DrawLogic::Instance().CheckPool(3, nullptr)));
    // The refused reply carried pool 3001, so a pool still at 0 shows that its body was ignored.
    EXPECT_EQ(State(3).pool, 0);
}

TEST_F(DrawLogicTest, ADrawSendsThePoolAndStoresTheCountersOnlyFromASuccessfulReply) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    server.Expect(CmdCode::DrawHero).Reply(7, Proto::CmdDrawHeroRspMsg());
    EXPECT_FALSE(Run(DrawLogic::Instance().Draw(1, 10)).has_value());
    // Code 7 refuses the draw, so the values set by LoadDraw remain: SR 10 and five draws.
    EXPECT_EQ(State(1).srCount, 10);
    EXPECT_EQ(DrawDataManager::Instance().drawCount, 5);

    Proto::CmdDrawHeroRspMsg reply;
    *reply.mutable_drawstate() = DrawStateData(1, 0, 2);
    reply.set_drawcount(15);
    reply.set_drawrefreshtime(77);
    server.Expect(CmdCode::DrawHero).Reply(0, reply);
    const auto drawn = Run(DrawLogic::Instance().Draw(1, 10));
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->drawcount(), 15);
    const auto sent = Sent<Proto::CmdDrawHeroReqMsg>(CmdCode::DrawHero);
    // The refused draw was sent too, so the successful one is at index 1.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].poolid(), 1);
    EXPECT_EQ(sent[1].num(), 10);
    EXPECT_EQ(State(1).srCount, 0);
    EXPECT_EQ(State(1).upCount, 2);
    EXPECT_EQ(DrawDataManager::Instance().drawCount, 15);
    EXPECT_EQ(DrawDataManager::Instance().drawRefreshTime, 77);
    EXPECT_EQ(State(2).srCount, 0);  // the other types keep theirs

    EXPECT_FALSE(Run(DrawLogic::Instance().Draw(9, 1)).has_value());  // no such type: nothing sent
    EXPECT_EQ(server.Count(CmdCode::DrawHero), 2);
}

}  // namespace
