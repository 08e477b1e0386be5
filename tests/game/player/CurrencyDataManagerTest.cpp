// The currency store: loads, the reload after a re-established login, push 801 and logout.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/ConstCurrency.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace game;
using playertest::Currencies;
using testing::ElementsAre;

namespace {

using LoadReply = Proto::CmdLoadCurrencyDataRspMsg;
using PushBody = Proto::CmdPushUpdateCurrencyRspMsg;

// Drives the currency singleton through scripted server replies and real pushes, then compares its
// seven amounts with what was sent. LoadCurrencies scripts one reply and runs the load to its end,
// while PushAndSee waits until the fixture's spy has counted the event, so the checks after either
// see the applied state. A reply has to be scripted before the load that asks for it. The spy
// keeps its names for a whole test, so later expectations include the earlier events.
class CurrencyDataManagerTest : public playertest::PlayerStateTest {
protected:
    CurrencyDataManager& store() { return CurrencyDataManager::Instance(); }
    // Position in the result is the id minus one, so the third element is dust and the fourth is
    // gold.
    std::vector<int32_t> Amounts() {
        std::vector<int32_t> out;
        for (int32_t id = 1; id <= 7; ++id) out.push_back(store().GetCurrency(id));
        return out;
    }
};

TEST_F(CurrencyDataManagerTest, TheJoinLoadStoresTheSevenAmountsByCurrencyId) {
    // All seven values differ, so two swapped fields would show.
    ASSERT_TRUE(LoadCurrencies(0, Currencies<LoadReply>({11, 22, 33, 44, 55, 66, 77})));
    EXPECT_THAT(Amounts(), ElementsAre(11, 22, 33, 44, 55, 66, 77));
    EXPECT_EQ(store().dust, 33);
    EXPECT_EQ(store().information, 55);
    for (int32_t other : {0, 8, -1, 1000}) EXPECT_EQ(store().GetCurrency(other), 0) << other;
    EXPECT_TRUE(spy.Names().empty());  // the join's load fires nothing

    auto sent = server.Received();
    // Found by command and not by position, so other messages the connection sent do not matter.
    auto load = std::find_if(sent.begin(), sent.end(), [](auto& r) { return r.cmd == CmdCode::LoadCurrencyData; });
    ASSERT_NE(load, sent.end());
    EXPECT_FALSE(load->hasBody);

    // A refused load keeps the amounts; all zeros may come as a reply without body.
    EXPECT_FALSE(LoadCurrencies(9, Currencies<LoadReply>({1})));
    // The refused reply would have read as 1 and six zeros, because Currencies pads short lists.
    EXPECT_THAT(Amounts(), ElementsAre(11, 22, 33, 44, 55, 66, 77));
    server.Expect(CmdCode::LoadCurrencyData).ReplyWithoutBody(0);
    EXPECT_TRUE(Load(store()));
    EXPECT_THAT(Amounts(), ElementsAre(0, 0, 0, 0, 0, 0, 0));
}

TEST_F(CurrencyDataManagerTest, AReloadFiresOnlyWhenItSucceeds) {
    server.Expect(CmdCode::LoadCurrencyData).Reply(0, Currencies<LoadReply>({5, 0, 0, 9}));
    auto ok = store().ReloadData();
    ASSERT_TRUE(Finish(ok));
    EXPECT_TRUE(ok.Result());
    EXPECT_THAT(spy.Names(), ElementsAre("OnCurrencyChanged"));
    EXPECT_EQ(store().gold, 9);

    server.Expect(CmdCode::LoadCurrencyData).Reply(3, Currencies<LoadReply>({1, 1, 1, 1}));
    auto refused = store().ReloadData();
    ASSERT_TRUE(Finish(refused));
    EXPECT_FALSE(refused.Result());
    // Still the one name from the first reload: the spy was not cleared, so a second event would
    // show here.
    EXPECT_THAT(spy.Names(), ElementsAre("OnCurrencyChanged"));
    EXPECT_EQ(store().gold, 9);
}

TEST_F(CurrencyDataManagerTest, EveryPushReplacesAllSevenAndFiresEvenWhenNothingChanged) {
    ASSERT_TRUE(LoadCurrencies(0, Currencies<LoadReply>({11, 22, 33, 44, 55, 66, 77})));
    // The probe reads the gold amount at the moment of each event, which shows whether the store
    // changed before its listeners ran.
    testsupport::EventSpy seen([this] { return std::to_string(store().GetCurrency(ConstCurrency::CURRENCY_GOLD)); });
    PushBody onlyGold;
    onlyGold.set_gold(500);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateCurrency, onlyGold));
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateCurrency, onlyGold));
    // Fields left unset in the push read as 0, so the 11, 22 and 33 of the load are overwritten
    // and not merged.
    EXPECT_THAT(Amounts(), ElementsAre(0, 0, 0, 500, 0, 0, 0));
    EXPECT_THAT(seen.Names(), ElementsAre("OnCurrencyChanged", "OnCurrencyChanged"));
    EXPECT_THAT(seen.Probes(), ElementsAre("500", "500"));  // listeners read the new amounts

    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateCurrency, Currencies<PushBody>({-3, 0, 0, 0, 0, 0, 2147483647})));
    EXPECT_THAT(Amounts(), ElementsAre(-3, 0, 0, 0, 0, 0, 2147483647));  // stored as they come
}

TEST_F(CurrencyDataManagerTest, LogoutLeavesNoAmountForTheNextAccount) {
    ASSERT_TRUE(LoadCurrencies(0, Currencies<LoadReply>({11, 22, 33, 44, 55, 66, 77})));
    server.Expect(CmdCode::LoadCurrencyData).Hold().Reply(0, Currencies<LoadReply>({1, 2, 3, 4, 5, 6, 7}));
    auto late = store().LoadData();
    // The first load already counted one request; the second must be on its way before the logout,
    // or the reply would not be late.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadCurrencyData) == 2; }));

    store().ClearData();
    EXPECT_THAT(Amounts(), ElementsAre(0, 0, 0, 0, 0, 0, 0));
    server.ReleaseHeld();
    ASSERT_TRUE(Finish(late));
    EXPECT_FALSE(late.Result());  // the leaving account's reply is not stored
    EXPECT_THAT(Amounts(), ElementsAre(0, 0, 0, 0, 0, 0, 0));
}

}  // namespace
