// The network service: error texts, the heartbeat check, the reconnection state machine, and
// the reconnection over the real client against the scripted server.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdAccount.pb.h"
#include "CmdHero.pb.h"
#include "CmdSystem.pb.h"
#include "game/core/TimeUtils.h"
#include "game/core/TimerManager.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/support/Require.h"

using namespace game;
using testing::ElementsAre;
using testsupport::Request;

namespace {

class NetServiceTest : public nettest::NetTest {
protected:
    // Runs frames of `ms` until `task` completes; fails the test after `maxFrames`.
    template <class T>
    bool Finish(engine::Task<T>& task, int maxFrames = 100, double ms = 100) {
        return host.RunUntil([&] { return task.IsCompleted(); }, maxFrames, ms);
    }
};

}  // namespace

TEST_F(NetServiceTest, ErrorTextsAreShownForEveryCodeButTen) {
    for (int32_t code : {5, 10, -3, -4, 2102}) service->HandleError(CmdCode::LevelUpHero, code);
    EXPECT_THAT(ShownErrors(), ElementsAre("5", "-3", "-4", "2102"));
}

TEST_F(NetServiceTest, ReconnectFollowsTheSessionStateAndTheReloginResults) {
    struct Case {
        const char* name;
        int32_t state;
        std::vector<int32_t> relogins;
        bool result;
        int attempts;
        bool logout;
        std::vector<std::string> ui;
    };
    const std::vector<std::string> window = {"BlockInteraction", "OpenReconnectWindow", "CloseReconnectWindow",
                                             "UnblockInteraction"};
    const std::vector<Case> cases = {
        {"closed", AccountSession::STATE_CLOSE, {}, false, 0, false, {}},
        // The join's own requests: logs out, and lifts no block it never took.
        {"joining", AccountSession::STATE_LOAD, {}, false, 0, true, {}},
        {"no connection twice", AccountSession::STATE_JOIN, {-2, -2, 0}, true, 3, false, window},
        {"no connection three times", AccountSession::STATE_JOIN, {-2, -2, -2}, false, 3, true, window},
        {"refused", AccountSession::STATE_JOIN, {-1, 0}, false, 1, true, window},
        {"waiting", AccountSession::STATE_WAIT, {0}, true, 1, false, window},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages->dialogs.clear();
        // Another holder's block (a story sequence) is not the reconnection's to lift.
        game::InputBlock story = ui->BlockInteraction();
        ui->calls.clear();
        auto session = coretest::FakeAccountSession::Install(c.state);
        session->reloginResults = c.relogins;

        auto reconnect = service->Reconnect();
        bool windowThroughout = true;
        ASSERT_TRUE(host.RunUntil([&] {
            if (!reconnect.IsCompleted() && !c.ui.empty() && !ui->reconnectWindow) windowThroughout = false;
            return reconnect.IsCompleted();
        },
                                  100, 100));
        EXPECT_EQ(reconnect.Result(), c.result);
        EXPECT_TRUE(windowThroughout);
        EXPECT_EQ(session->relogins, c.attempts);
        for (size_t i = 1; i < session->reloginAtUs.size(); ++i)
            EXPECT_EQ(session->reloginAtUs[i] - session->reloginAtUs[i - 1], 1000 * 1000) << i;
        EXPECT_EQ(session->logouts, c.logout ? 1 : 0);
        EXPECT_EQ(ShownErrors(), c.logout ? std::vector<std::string>{"8"} : std::vector<std::string>{});
        EXPECT_EQ(ui->calls, c.ui);
        EXPECT_EQ(ui->blocks, 1);
        EXPECT_FALSE(service->reconnecting);
        if (c.result) EXPECT_EQ(session->state, AccountSession::STATE_JOIN);
    }
}

TEST_F(NetServiceTest, ARequestMadeWhileAReconnectionRunsWaitsForItAndGivesMinusFour) {
    auto session = coretest::FakeAccountSession::Install(AccountSession::STATE_JOIN);
    session->reloginResults = {-2, 0};
    auto reconnect = service->Reconnect();
    auto request = net().SendNetMessage<Proto::CmdLevelUpHeroRspMsg>(CmdCode::LevelUpHero, Proto::CmdLevelUpHeroReqMsg());
    host.Step(500);
    EXPECT_FALSE(request.IsCompleted());
    ASSERT_TRUE(Finish(request));
    EXPECT_TRUE(reconnect.IsCompleted());
    EXPECT_EQ(request.Result().resultCode, -4);
    EXPECT_TRUE(reconnect.Result());
    EXPECT_EQ(session->relogins, 2);  // the request started no reconnection of its own
    EXPECT_TRUE(ShownErrors().empty());
}

TEST_F(NetServiceTest, TheHeartbeatRunsEveryThirtyUnscaledSecondsAndThreeFailuresInARowReconnect) {
    TrafficLog::enableLogInfo = true;
    auto session = coretest::FakeAccountSession::Install(AccountSession::STATE_JOIN);
    session->reloginResults = {-1};
    ASSERT_NO_FATAL_FAILURE(Connect());
    host.Engine().SetTimeScale(3);
    server.SetServerTimeMs(1767000000123);
    TimeUtils::serverTime = 5;
    int beats = 0;
    // Up to the end of the timer's period, then one frame more: the heartbeat goes out then
    // and not before (at a time scale of 3 a scaled timer would fire three times as often).
    auto beat = [&] {
        const auto& timer = *TimerManager::Instance().Timers().back();
        host.Step((timer.interval - timer.ac) * 1000.0 - 5);
        EXPECT_EQ(net().PendingCalls(), 0u);
        host.Step(6);  // a millisecond more than due: the timer sums float seconds
        EXPECT_EQ(net().PendingCalls(), 1u) << "beat " << beats + 1;
        ++beats;
        testsupport::Require(host.RunUntilIo([&] { return server.Count(CmdCode::HeartBeat) == beats; }), "the beat did not reach the server");
    };

    server.Expect(CmdCode::HeartBeat).NoAnswer();
    beat();
    host.Step(5000);  // its time-out
    EXPECT_EQ(net().errorCount, 1);
    server.Expect(CmdCode::HeartBeat).ReplyWithoutBody(3);
    beat();
    ASSERT_TRUE(host.RunUntilIo([&] { return net().errorCount == 2; }));
    beat();  // answered
    ASSERT_TRUE(host.RunUntilIo([&] { return net().errorCount == 0; }));
    EXPECT_EQ(TimeUtils::serverTime, 1767000000123);
    server.Expect(CmdCode::HeartBeat).Times(3).ReplyWithoutBody(3);
    beat();
    ASSERT_TRUE(host.RunUntilIo([&] { return net().errorCount == 1; }));
    EXPECT_EQ(TimeUtils::serverTime, 1767000000123);  // a failed heartbeat leaves it
    EXPECT_TRUE(net().Connected());
    EXPECT_THAT(ShownErrors(), ElementsAre("-4", "3", "3"));

    beat();
    ASSERT_TRUE(host.RunUntilIo([&] { return net().errorCount == 2; }));
    beat();
    ASSERT_TRUE(host.RunUntilIo([&] { return session->relogins == 1; }));
    EXPECT_EQ(net().errorCount, 0);
    EXPECT_FALSE(net().Connected());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnDisconnected checkstate"), 1);
    EXPECT_EQ(session->logouts, 1);  // the scripted relogin refused
    EXPECT_EQ(ShownErrors().back(), "8");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "c(0)"), 0);
    EXPECT_EQ(server.Count(CmdCode::HeartBeat), beats);
}

TEST_F(NetServiceTest, BackFromThePauseOneHeartbeatDecides) {
    auto session = coretest::FakeAccountSession::Install(AccountSession::STATE_JOIN);
    session->reloginResults = {-1};
    ASSERT_NO_FATAL_FAILURE(Connect());
    net().OnApplicationPause(true);
    host.RunFrames(3);
    EXPECT_EQ(server.Count(CmdCode::HeartBeat), 0);

    net().OnApplicationPause(false);  // answered: the count is cleared
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::HeartBeat) == 1 && net().errorCount == 0; }));
    EXPECT_TRUE(net().Connected());

    server.Expect(CmdCode::HeartBeat).ReplyWithoutBody(3);
    net().OnApplicationPause(false);  // one failure ends the connection at once
    ASSERT_TRUE(host.RunUntilIo([&] { return session->relogins == 1; }));
    EXPECT_FALSE(net().Connected());
    EXPECT_EQ(net().errorCount, 0);
}

// A machine that slept (no window event): the device clock has run on while the frames stood
// still. The first frame after it checks the connection, as a return from the background does,
// and a dead connection is then ended and reconnected at once, not at the next heartbeat.
TEST_F(NetServiceTest, AJumpOfTheClockChecksTheConnectionAtOnce) {
    TrafficLog::enableLogInfo = true;
    auto session = coretest::FakeAccountSession::Install(AccountSession::STATE_JOIN);
    session->reloginResults = {-1};
    ASSERT_NO_FATAL_FAILURE(Connect());
    host.Step(16);
    auto& clock = host.Clock();
    for (const int64_t jumpMs : {int64_t{20000}, int64_t{-86400000}}) {  // shorter than a heartbeat; set back a day
        SCOPED_TRACE(jumpMs);
        clock.SetUtcMs(clock.UtcNowMs() + jumpMs);
        host.Step(16);
        EXPECT_EQ(net().PendingCalls(), 0u) << "no check was started in the frame";
    }
    const int beats = server.Count(CmdCode::HeartBeat);

    server.Expect(CmdCode::HeartBeat).ReplyWithoutBody(3);  // the connection is dead
    clock.SetUtcMs(clock.UtcNowMs() + 10 * 60 * 1000);      // ten minutes asleep
    const int64_t wokeUs = host.Engine().UnscaledTimeUs();
    host.Step(16);
    EXPECT_EQ(net().PendingCalls(), 1u) << "the check goes out in the first frame after the sleep";
    ASSERT_TRUE(host.RunUntilIo([&] { return session->relogins == 1; }));
    EXPECT_EQ(server.Count(CmdCode::HeartBeat), beats + 1);
    EXPECT_FALSE(net().Connected());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnDisconnected checkstate"), 1);
    EXPECT_LT(host.Engine().UnscaledTimeUs() - wokeUs, 5'000'000) << "well before the next heartbeat";
}

class ReconnectionTest : public NetServiceTest {
protected:
    ReconnectionTest() {
        session = nettest::LoopbackSession::Install(server.Port(), AccountSession::STATE_JOIN);
        heroes().Register();
    }
    nettest::HeroReloadManager& heroes() { return nettest::HeroReloadManager::Instance(); }
    std::shared_ptr<nettest::LoopbackSession> session;
};

TEST_F(ReconnectionTest, ThreeMissedHeartbeatsReconnectRelogInReloadAndResume) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    server.AnswerHeartbeat(false);
    Proto::CmdReloginRspMsg relogin;
    relogin.set_token("next-token");
    server.Expect(CmdCode::Relogin).Reply(0, relogin);
    server.Expect(CmdCode::LoadHeroData).Reply(0, Proto::CmdLoadHeroDataRspMsg());

    for (int missed = 1; missed <= 3; ++missed) {
        host.Step(30000);
        ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::HeartBeat) == missed; }));
        host.Step(5000);
    }
    EXPECT_FALSE(net().Connected());
    EXPECT_EQ(session->state, AccountSession::STATE_WAIT);
    EXPECT_TRUE(ui->reconnectWindow);
    EXPECT_TRUE(ui->blocked);
    ASSERT_TRUE(host.RunUntilIo([&] { return !service->reconnecting; }));

    EXPECT_EQ(session->state, AccountSession::STATE_JOIN);
    EXPECT_EQ(server.AcceptedConnections(), 2u);
    std::vector<int32_t> commands;
    for (const Request& r : server.Received())
        if (r.cmd != CmdCode::HeartBeat) commands.push_back(r.cmd);
    EXPECT_THAT(commands, ElementsAre(CmdCode::Relogin, CmdCode::LoadHeroData));
    Proto::CmdReloginReqMsg sent;
    sent.ParseFromArray(server.Received()[3].body.data(), static_cast<int>(server.Received()[3].body.size()));
    EXPECT_EQ(sent.token(), "session-token");
    EXPECT_THAT(heroes().results, ElementsAre(0));
    EXPECT_THAT(ui->calls, ElementsAre("BlockInteraction", "OpenReconnectWindow", "CloseReconnectWindow",
                                       "UnblockInteraction"));
    EXPECT_THAT(ShownErrors(), ElementsAre("-4", "-4", "-4"));

    // Resumed: requests and heartbeats go over the new connection.
    server.AnswerHeartbeat(true);
    server.Expect(CmdCode::LevelUpHero).ReplyBytes(0, {0x08, 0x03});
    auto request = net().SendNetMessage<Proto::CmdLevelUpHeroRspMsg>(CmdCode::LevelUpHero, Proto::CmdLevelUpHeroReqMsg());
    ASSERT_TRUE(host.RunUntilIo([&] { return request.IsCompleted(); }));
    EXPECT_EQ(request.Result().data->level(), 3);
    host.Step(30000);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::HeartBeat) == 4 && TimeUtils::serverTime != 0; }));
    EXPECT_EQ(net().errorCount, 0);
    EXPECT_EQ(session->logouts, 0);
}

TEST_F(ReconnectionTest, TheLinkDroppingDuringTheReloginEndsInALogoutNotAHang) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    server.CloseConnection();
    ASSERT_TRUE(host.RunUntilIo([&] { return !net().Connected(); }));
    server.Expect(CmdCode::Relogin).NoAnswer();

    // A request finds the link gone and asks for the reconnection; the relogin's connection
    // is lost while it waits for its reply.
    auto request = net().SendNetMessage<Proto::CmdLevelUpHeroRspMsg>(CmdCode::LevelUpHero, Proto::CmdLevelUpHeroReqMsg());
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::Relogin) == 1; }));
    server.CloseConnection();
    ASSERT_TRUE(host.RunUntilIo([&] { return !net().Connected(); }));
    ASSERT_TRUE(Finish(request, 60));

    EXPECT_EQ(request.Result().resultCode, -4);
    EXPECT_EQ(session->relogins, 1);
    EXPECT_EQ(session->logouts, 1);
    EXPECT_EQ(session->state, AccountSession::STATE_CLOSE);
    EXPECT_THAT(ShownErrors(), ElementsAre("-4", "8"));  // the relogin's time-out, then the failure
    EXPECT_FALSE(ui->blocked);
    EXPECT_FALSE(ui->reconnectWindow);
    EXPECT_FALSE(service->reconnecting);
}

TEST_F(ReconnectionTest, ARequestOfTheReconnectionItselfNeverWaitsForIt) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    Proto::CmdReloginRspMsg relogin;
    server.Expect(CmdCode::Relogin).Reply(0, relogin);
    heroes().hold = true;
    server.CloseConnection();
    ASSERT_TRUE(host.RunUntilIo([&] { return !net().Connected(); }));
    auto reconnect = service->Reconnect();
    ASSERT_TRUE(host.RunUntilIo([&] { return heroes().reloads == 1; }));

    // The link goes while the reload is under way; its request finds no connection.
    server.CloseConnection();
    ASSERT_TRUE(host.RunUntilIo([&] { return !net().Connected(); }));
    heroes().hold = false;
    ASSERT_TRUE(host.RunUntil([&] { return reconnect.IsCompleted(); }, 10));

    EXPECT_THAT(heroes().results, ElementsAre(-4));
    EXPECT_TRUE(reconnect.Result());  // the relogin does not consult the reload
    EXPECT_FALSE(service->reconnecting);
    EXPECT_FALSE(ui->blocked);
    EXPECT_FALSE(ui->reconnectWindow);
    EXPECT_EQ(session->relogins, 1);
}
