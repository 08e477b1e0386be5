/*
 * Drives the account session through password, token and SDK logins, the join, logout,
 * re-authentication and the consent gate, against a scripted server. A test usually queues the
 * server's reply, starts the login, then runs frames until the task has finished or the join is
 * done, and only then checks the session's state, the preferences, the SDK calls and the UI calls.
 * Two scripted managers write their load, reload and clear steps to one shared journal, from which
 * the tests read how far a join or reload came and in what order. Lists and counters go on growing
 * within a test, so tests that act more than once clear them or compare against an earlier count.
 */
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdAccount.pb.h"
#include "game/config/DataTableManager.h"
#include "game/config/TableCatalog.h"
#include "game/core/LoadManager.h"
#include "game/session/VersionData.h"
#include "tests/game/session/SessionTestSupport.h"
#include "tests/support/TableTexts.h"
#include "tests/support/PortStandIns.h"
#include "tests/support/NetWaits.h"

namespace CmdCode = game::CmdCode;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace sessiontest {
namespace {

// With newGuide set, the join takes the new player's path, which also prepares the first battle;
// the default gives the ordinary join.
game::Proto::CmdLoginRspMsg LoginReply(const std::string& token, bool newGuide = false) {
    game::Proto::CmdLoginRspMsg reply;
    reply.set_token(token);
    reply.set_newguide(newGuide);
    return reply;
}

// The body of the push that decides an SDK login. A refusal carries an empty token, so only a
// success has something to store.
game::Proto::CmdPushLoginSdkBelvattResultRspMsg SdkResult(bool success, const std::string& token = {}) {
    game::Proto::CmdPushLoginSdkBelvattResultRspMsg push;
    push.set_success(success);
    push.set_token(token);
    return push;
}

// The managers are singletons that outlive a test, while googletest builds a new fixture for each
// one. The journal pointers therefore have to be set again in the constructor.
class AccountSessionTest : public SessionTest {
protected:
    AccountSessionTest() {
        sdk = RecordingSdk::Install();
        ScriptedManager<1>::Instance().journal = &journal;
        ScriptedManager<2>::Instance().journal = &journal;
        // Registered as 1, then 2: the tests rely on this order for the load, reload and clear
        // entries in the journal.
        ScriptedManager<1>::Instance().Register();
        ScriptedManager<2>::Instance().Register();
    }

    // The login button with a stored session token, as after a logout; waits for the join.
    void LoginWithButton() {
        prefs().SetString("Token", "tok");
        game::Proto::CmdLoginWithTokenRspMsg reply;
        reply.set_success(true);
        reply.set_token("tok");
        server.Expect(CmdCode::LoginWithToken).Reply(0, reply);
        account().Login();
        // A fatal assertion in a helper returns from the helper only, so callers wrap this method
        // in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(RunUntilJoined());
    }

    std::shared_ptr<RecordingSdk> sdk;
    // Entries such as "load 1", "reload 2" or "clear 1", in the order in which the two managers
    // were called.
    std::vector<std::string> journal;
};

// ---- password, token and SDK logins -------------------------------------------------------

TEST_F(AccountSessionTest, PasswordLoginSendsTheEncryptedPasswordStoresTheTokenAndJoins) {
    // Taken out of the request by the matcher, which compares only the account name. The encrypted
    // text cannot be compared with a fixed string, so the test checks its length (128 bytes make
    // 43 groups of 4 characters, 172) and that the plain password is not in it.
    std::string sentPassword;
    server.Expect(CmdCode::Login)
        .WithBody([&](const testsupport::Request& r) {
            auto body = BodyOf<game::Proto::CmdLoginReqMsg>(r);
            sentPassword = body.password();
            return body.accountname() == "alice_01";
        })
        .Reply(0, LoginReply("session-token-A1"));

    auto login = account().Login("alice_01", "secret-pass");
    ASSERT_TRUE(RunUntilJoined());

    // RSA-1024 gives 128 bytes: 172 characters of Base64; never the password itself.
    EXPECT_EQ(sentPassword.size(), 172u);
    EXPECT_THAT(sentPassword, Not(HasSubstr("secret-pass")));
    EXPECT_EQ(account().accountName, "alice_01");
    EXPECT_EQ(account().loginToken, "session-token-A1");
    EXPECT_EQ(prefs().GetString("Token"), "session-token-A1");
    EXPECT_EQ(prefs().GetInt("LastServerId"), 7);
    // The getters above would also see a value that is only in memory. No unsaved changes, and the
    // token in the saved file, show that the login wrote it to disk.
    EXPECT_FALSE(prefs().HasUnsavedChanges());
    EXPECT_THAT(SavedPrefs(), HasSubstr("session-token-A1"));
    // The file holds the token as plain text, so only its owner may read and write it. The mask
    // keeps just the read, write and execute bits of the comparison.
    EXPECT_EQ(std::filesystem::status(dir / "prefs.json").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Neither the token nor the password reaches the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "session-token-A1") + log.Count(engine::LogLevel::Info, "secret-pass"), 0);
    for (auto level : {engine::LogLevel::Warning, engine::LogLevel::Error})
        EXPECT_EQ(log.Count(level, "session-token-A1"), 0);
    EXPECT_THAT(journal, ElementsAre("load 1", "load 2"));
    EXPECT_THAT(sdk->calls, ElementsAre("OnRoleLogin"));
}

TEST_F(AccountSessionTest, PasswordLoginEdges) {
    // An empty password goes empty, without encryption.
    std::string sentPassword = "unset";
    // This matcher accepts any request and only records the password. The variable starts as
    // "unset", so finding it empty later proves that a request came and carried an empty password.
    server.Expect(CmdCode::Login)
        .WithBody([&](const testsupport::Request& r) {
            sentPassword = BodyOf<game::Proto::CmdLoginReqMsg>(r).password();
            return true;
        })
        .ReplyWithoutBody(102);
    auto first = account().Login("bob", "");
    ASSERT_TRUE(Finish(first));
    first.Result();
    EXPECT_EQ(sentPassword, "");
    // Code 102 opens the popup again with the name filled in.
    ASSERT_EQ(sessionUi->popups.size(), 1u);
    EXPECT_EQ(sessionUi->popups[0], std::optional<std::string>("bob"));
    EXPECT_EQ(account().state, SessionState::CLOSE);

    // Another code only leaves the request layer's report.
    server.Expect(CmdCode::Login).ReplyWithoutBody(3);
    auto second = account().Login("bob", "x");
    ASSERT_TRUE(Finish(second));
    second.Result();
    // Still the one popup of the first login: code 3 opens none.
    EXPECT_EQ(sessionUi->popups.size(), 1u);
    EXPECT_FALSE(prefs().HasKey("Token"));
}

TEST_F(AccountSessionTest, NoConnectionShowsTheMaintenanceNoticeOrError5) {
    account().selectedServer = game::ServerItemData(7, "本地服", "127.0.0.1", 1);  // nothing listens there
    auto plain = account().Login("carol", "pw");
    // A longer limit than the default, to leave the failing connection attempt time to end.
    ASSERT_TRUE(Finish(plain, 10000));
    plain.Result();
    EXPECT_THAT(ShownErrors(), ElementsAre("5"));

    game::VersionFile file;
    file.maintainance = true;
    file.maintainanceInfo = "十点恢复";
    game::VersionData::Instance().data = file;
    // The server is still unreachable, but the version data now announces maintenance, so the
    // check shows a window with that text. It also returns false, which tells its caller not to go
    // on.
    auto maintenance = account().CheckConnection();
    ASSERT_TRUE(Finish(maintenance, 10000));
    EXPECT_FALSE(maintenance.Result());
    EXPECT_THAT(Shown("window"), ElementsAre("服务器维护中：十点恢复"));
}

// Covers the accepted token: the session renews it and joins, and the SDK hears only of the role
// login. The next test covers the hand-over to the SDK.
TEST_F(AccountSessionTest, TokenLoginUsesTheStoredTokenAndFallsBackToTheSdk) {
    prefs().SetString("Token", "stored-token");
    game::Proto::CmdLoginWithTokenRspMsg ok;
    ok.set_success(true);
    ok.set_token("renewed-token");
    ok.set_accountname("dave");
    server.Expect(CmdCode::LoginWithToken)
        .WithBody([](const testsupport::Request& r) {
            return BodyOf<game::Proto::CmdLoginWithTokenReqMsg>(r).token() == "stored-token";
        })
        .Reply(0, ok);
    account().Login();
    ASSERT_TRUE(RunUntilJoined());
    // The player typed no name for this login; it comes from the reply.
    EXPECT_EQ(account().accountName, "dave");
    EXPECT_EQ(prefs().GetString("Token"), "renewed-token");
    EXPECT_THAT(sdk->calls, ElementsAre("OnRoleLogin"));
}

TEST_F(AccountSessionTest, ARefusedOrMissingTokenHandsOverToTheSdk) {
    // One row per way to end up at the SDK. tokenRequests is the number of token logins the server
    // should see and also decides whether a refusal is queued; handOver is the single SDK call
    // expected.
    struct Case {
        const char* name;
        const char* token;
        bool loginEachTime;
        bool storedSdkLogin;
        int tokenRequests;
        const char* handOver;
    };
    // In the last row a token is stored, yet no token login is sent, because the SDK asks for a
    // login each time; as an SDK login is stored too, the hand-over is ContinueLogin. The first
    // row has the same token without either flag: one request, refused, then ShowLogin(true).
    for (const Case c : {Case{"refused", "old", false, false, 1, "ShowLogin(true)"},
                         Case{"no token", "", false, false, 0, "ShowLogin(true)"},
                         Case{"stored SDK login", "", false, true, 0, "ContinueLogin"},
                         Case{"every login through the SDK", "old", true, true, 0, "ContinueLogin"}}) {
        SCOPED_TRACE(c.name);
        sdk->calls.clear();
        sdk->loginEachTime = c.loginEachTime;
        account().sdkLoginSuccess = c.storedSdkLogin;
        prefs().SetString("Token", c.token);
        // The server counts over the whole test, so each row looks at the difference. The first
        // row goes from 0 to 1; the others start at 1 and stay there.
        const int before = server.Count(CmdCode::LoginWithToken);
        game::Proto::CmdLoginWithTokenRspMsg refused;
        refused.set_success(false);
        if (c.tokenRequests) server.Expect(CmdCode::LoginWithToken).Reply(0, refused);
        auto login = account().StartLogin();
        ASSERT_TRUE(Finish(login));
        login.Result();
        EXPECT_EQ(server.Count(CmdCode::LoginWithToken) - before, c.tokenRequests);
        EXPECT_THAT(sdk->calls, ElementsAre(c.handOver));
        EXPECT_EQ(account().state, SessionState::CLOSE);
    }
}

TEST_F(AccountSessionTest, SdkLoginSendsTheResultAndPush105Joins) {
    // The reply has no body and only acknowledges the request, so the login task ends without a
    // join.
    server.Expect(CmdCode::LoginSdkBelvatt)
        .WithBody([](const testsupport::Request& r) {
            auto body = BodyOf<game::Proto::CmdLoginSdkBelvattReqMsg>(r);
            return body.userid() == "u-42" && body.token() == "sdk-token";
        })
        .ReplyWithoutBody(0);
    auto login = account().LoginSdkBelvatt("u-42", "sdk-token", false);
    EXPECT_EQ(account().accountName, "u-42");  // before the first frame
    ASSERT_TRUE(Finish(login));
    login.Result();
    EXPECT_EQ(account().state, SessionState::CLOSE);  // the outcome comes as push 105

    // The push alone starts the join, and the token stored afterwards is the one it carries, not
    // the SDK's own token sent in the request.
    server.Push(CmdCode::PushLoginSdkBelvattResult, SdkResult(true, "token-from-push"));
    ASSERT_TRUE(RunUntilJoined());
    EXPECT_EQ(prefs().GetString("Token"), "token-from-push");
    EXPECT_EQ(prefs().GetInt("LastServerId"), 7);
}

TEST_F(AccountSessionTest, RefusedSdkLoginForgetsTheStoredResultAndRetriesOnlyWhenItUsedIt) {
    for (bool retry : {false, true}) {
        SCOPED_TRACE(retry);
        sdk->calls.clear();
        messages->dialogs.clear();
        // Set beforehand so that its change to false shows that the refusal has been handled; the
        // wait below depends on it.
        account().sdkLoginSuccess = true;
        server.Expect(CmdCode::LoginSdkBelvatt).ReplyWithoutBody(0);
        auto login = account().LoginSdkBelvatt("u", "t", retry);
        ASSERT_TRUE(Finish(login));
        login.Result();
        server.Push(CmdCode::PushLoginSdkBelvattResult, SdkResult(false));
        ASSERT_TRUE(host.RunUntilIo([&] { return !account().sdkLoginSuccess; }));
        EXPECT_THAT(ShownErrors(), ElementsAre("104"));
        // The third argument of LoginSdkBelvatt decides this: with true, the refusal opens the
        // SDK's login again; with false, the SDK is not called.
        EXPECT_EQ(sdk->calls, retry ? std::vector<std::string>{"ShowLogin(true)"} : std::vector<std::string>{});
    }
}

TEST_F(AccountSessionTest, MaintenanceReplyShowsText14UnlessALogoutCameMeanwhile) {
    // The version data supplies only the text here. What triggers the notice is the maintenance
    // flag in the server's reply.
    game::VersionFile file;
    file.maintainanceInfo = "明早开服";
    game::VersionData::Instance().data = file;
    game::Proto::CmdLoginSdkBelvattRspMsg maintenance;
    maintenance.set_maintainance(true);

    server.Expect(CmdCode::LoginSdkBelvatt).Reply(0, maintenance);
    auto shown = account().LoginSdkBelvatt("u", "t", false);
    ASSERT_TRUE(Finish(shown));
    shown.Result();
    EXPECT_THAT(Shown("window"), ElementsAre("服务器维护中：明早开服"));

    // Hold keeps the reply back until ReleaseHeld, so the logout falls between the request and its
    // answer.
    server.Expect(CmdCode::LoginSdkBelvatt).Hold().Reply(0, maintenance);
    auto suppressed = account().LoginSdkBelvatt("u", "t", false);
    // The count includes the request of the first half, so 2 means that the held one has arrived.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoginSdkBelvatt) == 2; }));
    account().Logout();
    server.ReleaseHeld();
    ASSERT_TRUE(Finish(suppressed));
    suppressed.Result();
    // The one window is from the first half. The reply that came after the logout added none.
    EXPECT_EQ(Shown("window").size(), 1u);
}

// ---- the join ------------------------------------------------------------------------------

TEST_F(AccountSessionTest, JoinWaitsForTheTableLoadInTheFirstFifthThenRunsItsStepsOverTheRest) {
    auto& loads = game::LoadManager::Instance();
    std::vector<float> progress;
    auto token = loads.OnProgress.Subscribe([&](float p) { progress.push_back(p); });
    bool tablesDone = false;
    // This load cannot end until tablesDone is set, which lets the test choose when the join may
    // go on.
    StartHeldTableLoad(tablesDone, 2);

    server.Expect(CmdCode::Login).Reply(0, LoginReply("tok"));
    // Not awaited, because the login cannot finish while the tables are held; the test watches the
    // session's state instead.
    account().Login("erin", "pw").Forget();
    ASSERT_TRUE(host.RunUntilIo([&] { return account().state == SessionState::LOAD; }));
    // A few frames in which a join that did not wait would start loading its managers and fill the
    // journal.
    host.RunFrames(3);
    EXPECT_TRUE(journal.empty());  // the join's own steps wait for the tables
    EXPECT_THAT(sessionUi->calls, testing::IsSupersetOf({"OpenLoadingWindow", "CloseLoginWindow"}));
    tablesDone = true;
    ASSERT_TRUE(RunUntilJoined());

    // Tables: 2 + 2 over 0 .. 0.2. Join: managers 2 + 2, the battle character's pool 50, the
    // stand 30 (84) over 0.2 .. 1; the home base's templates are preloaded only in a build
    // with the home base.
    const std::vector<float> expected{0.1f, 0.2f, 0.2f + 0.8f * 2 / 84, 0.2f + 0.8f * 4 / 84, 0.2f + 0.8f * 54 / 84, 1.0f};
    // Pointwise also compares the lengths, so exactly these six reports must come. The middle ones
    // are about 0.219, 0.238 and 0.714: 84 is 4 for the managers, 50 for the pool and 30 for the
    // stand, and each step adds its share of 0.8.
    EXPECT_THAT(progress, testing::Pointwise(testing::FloatNear(1e-4f), expected));
    // The join narrows the range while it waits and loads; afterwards it must be the full bar
    // again for the next load.
    EXPECT_EQ(loads.lerpMin, 0.0f);
    EXPECT_EQ(loads.lerpMax, 1.0f);
    EXPECT_THAT(sessionUi->windowLoaders, ElementsAre("UIAnimate", "UIMain", "UIGuide", "UIHeroList", "UIHeroInfo",
                                                      "UIExplore", "UIBattleSetting"));
    // The end of a join, in order.
    const auto& calls = sessionUi->calls;
    // The position of the first such call, or the size of the list if there was none.
    auto at = [&](const char* call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    EXPECT_LT(at("InitBadges"), at("CloseLoadingWindow"));
    EXPECT_LT(at("CloseLoadingWindow"), at("StartMainProcedure"));
    // The handler refers to this test's local vector, while the load manager is a singleton, so
    // the subscription has to end before the test returns.
    token->Release();
}

TEST_F(AccountSessionTest, ANewPlayersJoinPreparesTheFirstBattleAndReportsNoRoleWithoutAName) {
    // These hooks only record. The loader hook adds nothing to the list, so the join runs without
    // loading a real battle.
    auto& hooks = testsupport::StandIn<game::BattleEntryPort>();
    std::vector<std::string> gameplay;
    hooks.setBattleType = [&](int32_t type) { gameplay.push_back("type " + std::to_string(type)); };
    hooks.addGameplayLoaders = [&](game::LoaderList&, int32_t type) {
        gameplay.push_back("loaders " + std::to_string(type));
    };
    auto& loads = game::LoadManager::Instance();
    bool tablesDone = false;
    StartHeldTableLoad(tablesDone, 1);

    server.Expect(CmdCode::Login).Reply(0, LoginReply("tok", true));
    account().Login("ivy", "pw").Forget();
    ASSERT_TRUE(host.RunUntilIo([&] { return account().state == SessionState::LOAD; }));
    host.RunFrames(2);
    EXPECT_EQ(loads.lerpMax, 0.1f);  // a new player's table wait fills a tenth of the bar
    tablesDone = true;
    ASSERT_TRUE(RunUntilJoined());
    // The battle type has to be set before the loaders for it are gathered.
    EXPECT_THAT(gameplay, ElementsAre("type 4", "loaders 4"));
    EXPECT_EQ(sessionUi->windowLoaders.back(), "UIPlot");
    EXPECT_EQ(sessionUi->Count("StartMainProcedure"), 1);
    EXPECT_TRUE(sdk->calls.empty());  // no player record with a name: no role login
}

TEST_F(AccountSessionTest, AFailingOrThrowingStepStopsTheJoinAndItsDialogLogsOut) {
    struct Case {
        coretest::Outcome outcome;
        const char* text;
    };
    // The two ways to fail give different texts: a manager that reports failure shows the first,
    // one that throws shows the second.
    for (const Case c : {Case{coretest::Outcome::Fail, "数据加载失败"}, Case{coretest::Outcome::Throw, "资源加载失败"}}) {
        SCOPED_TRACE(c.text);
        messages->dialogs.clear();
        journal.clear();
        sessionUi->calls.clear();
        ScriptedManager<1>::Instance().outcome = c.outcome;
        server.Expect(CmdCode::Login).Reply(0, LoginReply("tok"));
        auto login = account().Login("frank", "pw");
        ASSERT_TRUE(Finish(login));
        login.Result();
        EXPECT_EQ(journal, std::vector<std::string>{"load 1"});  // manager 2 never loads
        // The session stays in LOAD until the player confirms the dialog; only its ok handler,
        // called below, logs out.
        EXPECT_EQ(account().state, SessionState::LOAD);
        EXPECT_EQ(sessionUi->Count("StartMainProcedure"), 0);
        ASSERT_EQ(Shown("info"), std::vector<std::string>{c.text});

        messages->dialogs.back().ok();
        EXPECT_EQ(account().state, SessionState::CLOSE);
        EXPECT_NE(CurrentLogin(), nullptr);
        EXPECT_THAT(journal, testing::IsSupersetOf({"clear 1", "clear 2"}));
    }
}

TEST_F(AccountSessionTest, LogoutClearsEveryManagerReentersTheLoginAndKeepsTheConnection) {
    server.Expect(CmdCode::Login).Reply(0, LoginReply("tok"));
    account().Login("gina", "pw").Forget();
    ASSERT_TRUE(RunUntilJoined());
    // Drops what the join recorded, so the lists below hold only what the logout causes.
    journal.clear();
    sdk->calls.clear();
    sessionUi->calls.clear();

    account().Logout();
    EXPECT_EQ(account().state, SessionState::CLOSE);
    // The flag stops a login under way, but it must not block the next one: the token login at the
    // end of this test still has to join.
    EXPECT_TRUE(account().stopLogin);
    EXPECT_THAT(journal, ElementsAre("clear 1", "clear 2"));
    EXPECT_THAT(sdk->calls, ElementsAre("OnRoleLogout"));
    // Has to be fatal: the next check takes the first three elements, and begin() + 3 is invalid
    // on a shorter list.
    ASSERT_GE(sessionUi->calls.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(sessionUi->calls.begin(), sessionUi->calls.begin() + 3),
                ElementsAre("CloseAllWindows", "ClearBadges", "OpenLoginWindow"));
    ASSERT_NE(CurrentLogin(), nullptr);
    // The session keeps what outlives it.
    EXPECT_EQ(account().loginToken, "tok");
    EXPECT_TRUE(net().Connected());

    // The login button's next login (the stored token) goes over the same connection.
    game::Proto::CmdLoginWithTokenRspMsg again;
    again.set_success(true);
    again.set_token("tok2");
    server.Expect(CmdCode::LoginWithToken).Reply(0, again);
    account().Login();
    ASSERT_TRUE(RunUntilJoined());
    // Two logins, one connection: the logout left it open and the second login used it again.
    EXPECT_EQ(server.AcceptedConnections(), 1u);
}

TEST_F(AccountSessionTest, ALogoutDuringTheJoinLetsItFinishThenLogsOutAgain) {
    ScriptedManager<2>::Instance().outcome = coretest::Outcome::Succeed;
    server.Expect(CmdCode::Login).Reply(0, LoginReply("tok"));
    account().Login("hank", "pw").Forget();
    // One entry means that manager 1 has loaded and the join is still under way.
    ASSERT_TRUE(host.RunUntilIo([&] { return journal.size() == 1; }));
    account().Logout();
    // A late login result (push 105) while the old join still runs is not a second join.
    journal.clear();
    // The old join can add one more load entry at most, that of manager 2. A second entry
    // therefore means that the join has ended and the repeated logout is clearing the managers.
    ASSERT_TRUE(host.RunUntilIo([&] { return journal.size() >= 2; }));
    // Extra frames, to catch a main procedure that would start late.
    host.RunFrames(10);
    EXPECT_EQ(account().state, SessionState::CLOSE);
    EXPECT_EQ(sessionUi->Count("StartMainProcedure"), 0);
    EXPECT_NE(CurrentLogin(), nullptr);
}

// ---- the network service's re-authentication ------------------------------------------------

TEST_F(AccountSessionTest, ReloginOpensANewConnectionAndReportsEachOutcome) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // No login ran in this test, so the token is set by hand; Relogin sends this member.
    account().loginToken = "tok";
    game::Proto::CmdReloginRspMsg renewed;
    renewed.set_token("tok-next");
    server.Expect(CmdCode::Relogin)
        .WithBody([](const testsupport::Request& r) { return BodyOf<game::Proto::CmdReloginReqMsg>(r).token() == "tok"; })
        .Reply(0, renewed);
    auto ok = account().Relogin();
    ASSERT_TRUE(Finish(ok));
    EXPECT_EQ(ok.Result(), game::AccountSession::RELOGIN_OK);
    // One connection from Connect above and one that Relogin opened.
    EXPECT_EQ(server.AcceptedConnections(), 2u);
    EXPECT_EQ(account().loginToken, "tok-next");
    EXPECT_EQ(account().state, SessionState::JOIN);
    // Re-authentication reloads the managers' data in place: the journal shows reload entries, no
    // load or clear.
    EXPECT_THAT(journal, ElementsAre("reload 1", "reload 2"));

    server.Expect(CmdCode::Relogin).ReplyWithoutBody(3);
    auto refused = account().Relogin();
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(refused.Result(), game::AccountSession::RELOGIN_REFUSED);

    // An unreachable server is reported differently from a refusal, so the caller can tell the two
    // apart.
    account().selectedServer = game::ServerItemData(7, "本地服", "127.0.0.1", 1);
    auto unreachable = account().Relogin();
    ASSERT_TRUE(Finish(unreachable, 10000));
    EXPECT_EQ(unreachable.Result(), game::AccountSession::RELOGIN_NO_CONNECTION);
}

// A reconnection whose data reload fails or throws is refused: the session logs out with
// error 8 rather than play on with data of before the lost connection.
TEST_F(AccountSessionTest, AReloadThatFailsOrThrowsAfterTheRelogLogsOutWithError8) {
    for (const coretest::Outcome outcome : {coretest::Outcome::Fail, coretest::Outcome::Throw}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // Separate from outcome, so the login below still joins and only the later reload fails.
        ScriptedManager<1>::Instance().reloadOutcome = outcome;
        // Needed in each round, because the previous one ended with a logout.
        ASSERT_NO_FATAL_FAILURE(LoginWithButton());
        journal.clear();
        messages->dialogs.clear();

        // The server accepts the re-authentication, so the failure can only come from the reload
        // that follows it.
        server.Expect(CmdCode::Relogin).Reply(0, game::Proto::CmdReloginRspMsg());
        auto reconnect = service->Reconnect();
        ASSERT_TRUE(Finish(reconnect));
        EXPECT_FALSE(reconnect.Result());
        EXPECT_EQ(journal.at(0), "reload 1");
        // Counted rather than compared as a whole list, because the logout appends its clear
        // entries after "reload 1".
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "reload 2"), 0);  // the reload stopped there
        EXPECT_EQ(account().state, SessionState::CLOSE);
        EXPECT_THAT(ShownErrors(), ElementsAre("8"));
        EXPECT_NE(CurrentLogin(), nullptr);
    }
}

// A table that fails at the login screen keeps the player out: the join shows text 12 and
// logs out, and the login screen's next entry loads that table again.
TEST_F(AccountSessionTest, AFailedTableLoadRefusesTheJoinAndTheNextLoginRetriesIt) {
    int runs = 0;
    bool tableGood = false;
    auto& tables = game::DataTableManager::Instance();
    // Stands for a table with bad data: it counts its runs and throws until tableGood is set.
    tables.RegisterDataTableLoader([&]() -> engine::Task<void> {
        ++runs;
        if (!tableGood) throw std::runtime_error("PropPlace.txt: a bad cell");
        co_return;
    });
    // Entering the login screen starts the table load; the frames after it let the loader run and
    // fail.
    game::ProcedureManager::Instance().StartProcedure<game::LoginProcedure>();
    host.RunFrames(2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(tables.DataTableLoaded());

    server.Expect(CmdCode::Login).Reply(0, LoginReply("tok"));
    account().Login("lee", "pw").Forget();
    ASSERT_TRUE(host.RunUntilIo([&] { return !Shown("info").empty(); }));
    EXPECT_THAT(Shown("info"), ElementsAre("数据加载失败"));
    EXPECT_TRUE(journal.empty());  // no data manager loaded on partial tables
    EXPECT_EQ(sessionUi->Count("StartMainProcedure"), 0);
    EXPECT_NE(account().state, SessionState::JOIN);

    // Must come before the dialog is confirmed, because that logout enters the login screen again
    // and so starts the retry.
    tableGood = true;
    messages->dialogs.back().ok();  // logs out: the login screen again
    EXPECT_EQ(account().state, SessionState::CLOSE);
    host.RunFrames(2);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(tables.DataTableLoaded());
    ASSERT_NO_FATAL_FAILURE(LoginWithButton());

    // Loaded tables are not loaded again at later entries.
    account().Logout();
    host.RunFrames(2);
    EXPECT_EQ(runs, 2);
}

// The login screen entered again while its first table load is still running (a logout on
// the login screen: an account switch of the SDK, a failed reconnection) starts no second
// load of the same tables: every table loads once, its list keeps the rows of its file, and a
// join started meanwhile waits for that load instead of reporting a failure.
TEST_F(AccountSessionTest, TablesLoadOnceThoughTheLoginScreenIsEnteredDuringTheLoad) {
    testsupport::TableTexts texts;
    texts.UseSampleTables();
    // Each list table's rows, as one load of its own reads them.
    std::map<std::string, size_t> rows;
    // Gives the reference counts for the comparison at the end. Only list tables are measured, as
    // rows read twice would show in their length.
    for (const game::TableInfo* table : game::LoaderTables()) {
        if (table->shape != "list") continue;
        auto load = table->load();
        ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 10)) << table->className;
        load.Result();
        rows[std::string(table->className)] = table->rowCount();
    }
    // Makes sure that the table held below has real rows, so its count says something.
    ASSERT_GE(rows.at("PropReward"), 2u);
    // The reference loads above requested texts as well; counting starts behind them.
    const size_t requestsBefore = texts.Requested().size();

    game::RegisterAllDataTables();
    texts.Hold("PropReward.txt");  // the load stops there until released
    // The first entry starts the load, which stops at the held text; the second and third find it
    // still running.
    for (int entry = 0; entry < 3; ++entry) {
        game::ProcedureManager::Instance().StartProcedure<game::LoginProcedure>();
        host.RunFrames(3);
    }
    server.Expect(CmdCode::Login).Reply(0, LoginReply("tok"));
    account().Login("lee", "pw").Forget();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::Login) == 1; }));
    // The login must have its answer before the checks below; otherwise the join might be missing
    // only because the server had not replied yet.
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    host.RunFrames(20);
    EXPECT_TRUE(Shown("info").empty());  // no failure shown for tables still loading
    EXPECT_NE(account().state, SessionState::JOIN);
    EXPECT_TRUE(journal.empty());

    texts.Release("PropReward.txt");
    ASSERT_TRUE(RunUntilJoined());
    EXPECT_TRUE(Shown("info").empty());
    EXPECT_THAT(journal, ElementsAre("load 1", "load 2"));
    for (const game::TableInfo* table : game::LoaderTables())
        if (table->shape == "list") EXPECT_EQ(table->rowCount(), rows.at(std::string(table->className))) << table->className;
    // One request per table by the login screen, however often it was entered.
    std::map<std::string, int> requested;
    for (size_t i = requestsBefore; i < texts.Requested().size(); ++i) ++requested[texts.Requested()[i]];
    // As many addresses as tables, and each requested once below: together this rules out both a
    // skipped table and a repeated load.
    EXPECT_EQ(requested.size(), game::LoaderTables().size());
    for (const auto& [address, count] : requested) EXPECT_EQ(count, 1) << address;
}

// ---- consent and the stored account ---------------------------------------------------------

TEST_F(AccountSessionTest, ConsentGateAndClearAccount) {
    // The task stays open until the player accepts; setting protocolAccept below takes the place
    // of that.
    auto gate = account().CheckProtocol();
    host.RunFrames(3);
    EXPECT_FALSE(gate.IsCompleted());
    EXPECT_EQ(sessionUi->Count("OpenProtocolConfirmWindow"), 1);
    account().protocolAccept = true;
    ASSERT_TRUE(host.RunUntil([&] { return gate.IsCompleted(); }, 3));
    EXPECT_EQ(prefs().GetInt("ProtocolChecked"), 1);
    EXPECT_THAT(SavedPrefs(), HasSubstr("ProtocolChecked"));
    // The stored consent lets the second call finish at once, without a frame and without another
    // window.
    auto again = account().CheckProtocol();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(sessionUi->Count("OpenProtocolConfirmWindow"), 1);

    prefs().SetString("Token", "to-forget");
    // Puts the token into the file first; without this, its absence after ClearAccount would prove
    // nothing about the file.
    prefs().Save();
    account().ClearAccount();
    EXPECT_FALSE(prefs().HasKey("Token"));
    EXPECT_THAT(SavedPrefs(), Not(HasSubstr("to-forget")));
}

TEST_F(AccountSessionTest, PoliciesAreTheWholeFilesPrivacyFirst) {
    // Two lines, so a loader that stopped at the first line break would fail. The different texts
    // show which file went to which member.
    host.MemoryAssets().Add("Assets/Data/DataTable/PrivacyPolicy.txt", "隐私\n第二行");
    host.MemoryAssets().Add("Assets/Data/DataTable/UserProtocol.txt", "协议");
    auto load = account().LoadPolicies();
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 10));
    EXPECT_EQ(account().privacyPolicy, "隐私\n第二行");
    EXPECT_EQ(account().userProtocol, "协议");
}

}  // namespace
}  // namespace sessiontest
