/*
 * Drives the publisher bridge from both ends. Some tests call the game's Sdk singleton and read
 * what reaches the fake publisher; others fire the callback object from a second thread and watch
 * the account session and the scripted server. The fake has to be registered before the bridge is
 * created, because the factory's choice depends on it. What a callback causes is seen only after
 * the host has run, so the checks on it follow a Step or a RunUntilIo.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdAccount.pb.h"
#include "CmdPlayer.pb.h"
#include "game/config/PropGoods.h"
#include "game/session/BelvattSdk.h"
#include "game/session/DesktopSdk.h"
#include "game/session/LocalSdk.h"
#include "game/session/SdkFactory.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/PlayerDataManager.h"
#include "tests/support/TableTexts.h"
#include "tests/game/session/SessionTestSupport.h"
#include "tests/support/PortStandIns.h"

namespace CmdCode = game::CmdCode;
using testing::ElementsAre;

namespace sessiontest {
namespace {

// Both fields must match, so a request that pairs the right user with another token does not count
// as the expected login.
bool SdkLoginOf(const testsupport::Request& r, const std::string& userId, const std::string& token) {
    auto body = BodyOf<game::Proto::CmdLoginSdkBelvattReqMsg>(r);
    return body.userid() == userId && body.token() == token;
}

class SdkBridgeTest : public SessionTest {
protected:
    // Install comes before Create: the factory picks BelvattSdk only when a publisher SDK is
    // registered. Init then leaves "init true" as the first recorded call, which is why the later
    // call lists start with it.
    SdkBridgeTest() {
        publisher = FakePublisherSdk::Install();
        game::Sdk::Instance().Init(game::SdkFactory::Create());
    }
    // The player record the role reports read, loaded as a join would.
    void LoadPlayer() {
        // A fatal failure inside Connect returns from Connect alone; the wrapper makes this helper
        // stop too. Callers wrap LoadPlayer for the same reason.
        ASSERT_NO_FATAL_FAILURE(Connect());
        game::Proto::CmdLoadPlayerDataRspMsg reply;
        auto* p = reply.mutable_player();
        p->set_id(9001);
        p->set_name("星河");
        p->set_level(12);
        server.Expect(CmdCode::LoadPlayerData).Reply(0, reply);
        game::PlayerDataManager::Instance().Register();
        auto load = game::PlayerDataManager::Instance().LoadData();
        // A load can end and still return false, so its end and its result are asserted
        // separately.
        ASSERT_TRUE(Finish(load));
        ASSERT_TRUE(load.Result());
        // These two are not in the player reply and are set directly on their owners. They come
        // back in the role reports as "360" and "acct-1".
        game::CurrencyDataManager::Instance().payCoin = 360;
        account().accountName = "acct-1";
    }

    std::shared_ptr<FakePublisherSdk> publisher;
};

TEST_F(SdkBridgeTest, WithThePublisherSdkPresentItIsInitialisedWithTheVersion) {
    EXPECT_NE(dynamic_cast<game::BelvattSdk*>(game::Sdk::Instance().sdk.get()), nullptr);
    EXPECT_THAT(publisher->calls, ElementsAre("init true"));
    EXPECT_EQ(publisher->version, "1.0.3");
    EXPECT_TRUE(game::Sdk::Instance().LoginEachTime());
}

// Does without the fixture, which would register a publisher SDK. The factory looks at
// localVariant on each Create, so setting it between the two calls changes the result.
TEST(SdkFactoryTest, WithoutThePublisherSdkTheHostsLocalVariantOrLocalSdk) {
    testsupport::HeadlessHost host;
    EXPECT_NE(dynamic_cast<game::LocalSdk*>(game::SdkFactory::Create().get()), nullptr);
    game::SdkFactory::localVariant = [] { return std::make_shared<game::DesktopSdk>(); };
    EXPECT_NE(dynamic_cast<game::DesktopSdk*>(game::SdkFactory::Create().get()), nullptr);
    // localVariant is static and would outlive this test, giving later tests a DesktopSdk.
    game::SdkFactory::localVariant = nullptr;
}

TEST_F(SdkBridgeTest, ALoginResultFromTheSdkThreadIsStoredAndTheLoginButtonUsesIt) {
    game::Sdk::Instance().ShowLogin(false);
    EXPECT_THAT(publisher->calls, ElementsAre("init true", "showLoginView"));
    // CallBack joins its thread, so the handler has already finished when the flag is checked. It
    // has only queued its work; the next Step runs it on the main thread.
    ASSERT_NO_FATAL_FAILURE(publisher->CallBack([](game::BelvattSdkCallbackHandler& h) { h.OnLoginSuccess("uid-7", "sdk-tok-7"); }));
    EXPECT_FALSE(account().sdkLoginSuccess);  // nothing is touched off the main thread
    host.Step();
    EXPECT_TRUE(account().sdkLoginSuccess);
    EXPECT_EQ(account().sdkUserId, "uid-7");
    EXPECT_EQ(server.Count(CmdCode::LoginSdkBelvatt), 0);

    // The login button: every login goes through the SDK, with the stored result.
    prefs().SetString("Token", "never-used");
    server.Expect(CmdCode::LoginSdkBelvatt)
        .WithBody([](const testsupport::Request& r) { return SdkLoginOf(r, "uid-7", "sdk-tok-7"); })
        .ReplyWithoutBody(0);
    account().Login();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoginSdkBelvatt) == 1; }));
    // A saved "Token" is present, so the zero shows that the stored SDK result takes precedence
    // over a login by token.
    EXPECT_EQ(server.Count(CmdCode::LoginWithToken), 0);
    // Tells the two ways in apart: true after a login with a stored result, false when the
    // callback logs in at once, as in the next test.
    EXPECT_TRUE(account().sdkLoginRetry);
    EXPECT_TRUE(server.Unexpected().empty());
}

TEST_F(SdkBridgeTest, AfterShowLoginTrueTheNextResultLogsInAtOnceAndIsNotStored) {
    game::Sdk::Instance().ShowLogin(true);
    EXPECT_TRUE(account().connectGameAfterSdkLogin);
    // Scripted before the callback, because the login goes out without any further call from the
    // test.
    server.Expect(CmdCode::LoginSdkBelvatt)
        .WithBody([](const testsupport::Request& r) { return SdkLoginOf(r, "uid-8", "tok-8"); })
        .ReplyWithoutBody(0);
    ASSERT_NO_FATAL_FAILURE(publisher->CallBack([](game::BelvattSdkCallbackHandler& h) { h.OnLoginSuccess("uid-8", "tok-8"); }));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoginSdkBelvatt) == 1; }));
    // The request made by ShowLogin(true) holds for one result and is used up by it.
    EXPECT_FALSE(account().connectGameAfterSdkLogin);
    EXPECT_FALSE(account().sdkLoginSuccess);
    EXPECT_FALSE(account().sdkLoginRetry);
    EXPECT_TRUE(server.Unexpected().empty());
}

TEST_F(SdkBridgeTest, LogoutCallbackOnTheLoginScreenClosesTheConnectionWithoutARoleReport) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(publisher->CallBack([](game::BelvattSdkCallbackHandler& h) { h.OnLogout(); }));
    host.Step();  // the callback reaches the main thread
    EXPECT_EQ(sessionUi->Count("CloseAllWindows"), 0);  // and waits one frame more
    host.Step();
    EXPECT_EQ(sessionUi->Count("CloseAllWindows"), 1);
    EXPECT_FALSE(net().Connected());
    EXPECT_NE(CurrentLogin(), nullptr);
    // No player was loaded, so there is no role to report and the publisher hears nothing after
    // the init.
    EXPECT_THAT(publisher->calls, ElementsAre("init true"));
}

TEST_F(SdkBridgeTest, AccountSwitchEndsTheSessionAndLogsInTheNewAccountOnANewConnection) {
    ASSERT_NO_FATAL_FAILURE(LoadPlayer());
    // LoadPlayer only fetches the record; the joined state is set by hand so that the switch has a
    // session to end.
    account().state = SessionState::JOIN;
    account().stopLogin = false;
    server.Expect(CmdCode::LoginSdkBelvatt)
        .WithBody([](const testsupport::Request& r) { return SdkLoginOf(r, "uid-new", "tok-new"); })
        .ReplyWithoutBody(0);
    ASSERT_NO_FATAL_FAILURE(publisher->CallBack([](game::BelvattSdkCallbackHandler& h) { h.OnRelogin("uid-new", "tok-new"); }));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoginSdkBelvatt) == 1; }));
    // One connection was made in LoadPlayer and one for the new account.
    EXPECT_EQ(server.AcceptedConnections(), 2u);
    EXPECT_EQ(account().state, SessionState::CLOSE);
    EXPECT_FALSE(account().stopLogin);
    EXPECT_EQ(account().accountName, "uid-new");
    // The old role's logout was reported while its record still existed.
    EXPECT_THAT(publisher->calls, ElementsAre("init true", "sendExtendDataRoleLogout"));
    EXPECT_EQ(game::PlayerDataManager::Instance().Player(), nullptr);
}

TEST_F(SdkBridgeTest, RoleReportsCarryTheNineOrTenStrings) {
    auto& sdk = game::Sdk::Instance();
    sdk.OnRoleLogin();  // no player record yet: nothing is sent
    EXPECT_THAT(publisher->calls, ElementsAre("init true"));

    ASSERT_NO_FATAL_FAILURE(LoadPlayer());
    sdk.OnRoleCreate();
    sdk.OnRoleLogin();
    sdk.OnRoleLevelChange(12, 13);
    // Create and login reports go to roles in call order; the level report is kept apart in
    // levelRoles.
    EXPECT_THAT(publisher->calls,
                ElementsAre("init true", "sendExtendDataRoleCreate", "sendExtendData", "sendExtendDataRoleLevelUpdate"));
    // The "7" and "本地服" come from the server chosen in SessionTest, the rest of the known values
    // from LoadPlayer.
    const game::RoleData expected{"9001", "星河", "12", "7", "本地服", "360", "1", "", "acct-1"};
    EXPECT_EQ(publisher->roles.at(0), expected);
    EXPECT_EQ(publisher->roles.at(1), expected);
    // The new level follows the old one, 12 then 13, which makes ten strings of nine; the others
    // keep their order.
    const game::RoleLevelData level{"9001", "星河", "12", "13", "7", "本地服", "360", "1", "", "acct-1"};
    EXPECT_EQ(publisher->levelRoles.at(0), level);
}

TEST_F(SdkBridgeTest, PaymentOpensTheChargeViewByGoodsTypeOrFallsBack) {
    testsupport::TableTexts texts;
    texts.UseSampleTables();
    auto goods = game::PropGoods::Load();
    // No frame has run since Load, so the load must complete within the call itself.
    ASSERT_TRUE(goods.IsCompleted());
    ASSERT_NO_FATAL_FAILURE(LoadPlayer());
    auto& pay = testsupport::StandIn<game::PaymentPort>();
    bool open = true;
    std::vector<std::string> checked;
    // Captured by reference, so that setting open to false further down closes payments for the
    // same port.
    pay.payOpen = [&] { return open; };
    pay.orderPay = [](int32_t goodsId) -> engine::Task<std::optional<std::string>> {
        co_return "order-" + std::to_string(goodsId);
    };
    pay.checkOrder = [&](const std::string& order) { checked.push_back(order); };

    auto& sdk = game::Sdk::Instance();
    sdk.ShowPay(1);
    sdk.ShowPay(10001);
    // The order number comes from a task, so the charge views are waited for instead of being
    // expected right after ShowPay.
    ASSERT_TRUE(host.RunUntil([&] { return publisher->charges.size() == 2; }, 5));
    EXPECT_THAT(checked, ElementsAre("order-1", "order-10001"));
    const auto& first = publisher->charges[0];
    EXPECT_EQ(first.orderNo, "order-1");
    EXPECT_EQ(first.goodsKind, "子玉");
    EXPECT_EQ(first.price, 6.0);
    EXPECT_EQ(first.goodsName, "60子玉");
    EXPECT_EQ(first.serverId, "7");
    EXPECT_EQ(publisher->charges[1].goodsKind, "月卡");

    // Goods the table lacks, or no order number: nothing is charged.
    sdk.ShowPay(424242);
    pay.orderPay = [](int32_t) -> engine::Task<std::optional<std::string>> { co_return std::nullopt; };
    sdk.ShowPay(1);
    // That nothing happens cannot be waited for, so a few frames run and the count must still be
    // 2.
    host.RunFrames(3);
    EXPECT_EQ(publisher->charges.size(), 2u);

    // Payments closed, and this build has no development payment: text 2701.
    open = false;
    messages->texts[2701] = "暂未开放";
    sdk.ShowPay(3);
    EXPECT_THAT(Shown("info"), ElementsAre("暂未开放"));
}

}  // namespace
}  // namespace sessiontest
