// The client sent to the background and brought back, as the desktop host reports its window
// minimised and restored (the application's pause reports): nothing is sent meanwhile, and the
// return checks the connection at once, so that one that died in the background is restored
// before a press waits on it, long before the 30-second heartbeats would have found it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdAccount.pb.h"
#include "engine/platform/Application.h"
#include "game/core/AccountSession.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameClient.h"

namespace {

using namespace game;

class BackgroundTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.BootToMainScreen()); }
    void TearDown() override { EXPECT_THAT(client.server.Unexpected(), testing::IsEmpty()); }

    engine::Application& Application() { return engine::Application::Of(client.host.Engine()); }
    int Beats() const { return client.server.Count(CmdCode::HeartBeat); }
    double SecondsNow() { return static_cast<double>(client.host.Engine().UnscaledTimeUs()) / 1e6; }

    testsupport::GameClient client{testsupport::ScriptedAccount::Veteran()};
};

TEST_F(BackgroundTest, TheConnectionIsCheckedAtOnceWhenTheWindowComesBack) {
    auto& net = NetManager::Instance();
    const int before = Beats();
    Application().ReportPause(true);
    client.Run(3000);
    EXPECT_EQ(Beats(), before);  // the background sends nothing

    // Back with a live connection: one heartbeat at once, answered, and the count cleared.
    double back = SecondsNow();
    Application().ReportPause(false);
    ASSERT_TRUE(client.Until([&] { return Beats() == before + 1 && net.errorCount == 0; }));
    EXPECT_LT(SecondsNow() - back, 1.0);
    EXPECT_TRUE(net.Connected());
    Application().ReportPause(false);  // a repeated report is no new return
    client.Run(500);
    EXPECT_EQ(Beats(), before + 1);

    // The server stopped answering while the window was away: the one heartbeat of the return
    // times out, the connection ends and the session is restored on a new one.
    client.server.Expect(CmdCode::HeartBeat).NoAnswer();
    Proto::CmdReloginRspMsg relogged;
    relogged.set_token("scripted-token-2");
    client.server.Expect(CmdCode::Relogin).Reply(0, relogged);
    Application().ReportPause(true);
    client.Run(1000);
    back = SecondsNow();
    Application().ReportPause(false);
    ASSERT_TRUE(client.Until([&] { return Beats() == before + 2; }));
    // The heartbeat's time-out in large frames: nobody answers it.
    for (int frame = 0; frame < 40 && net.Connected() && net.errorCount > 0; ++frame) client.host.Step(250);
    ASSERT_TRUE(client.Until([&] { return client.server.Count(CmdCode::Relogin) == 1; }));
    ASSERT_TRUE(client.Until([&] {
        return AccountSession::CurrentState() == AccountSession::STATE_JOIN && !UIManager::Instance().IsLoaded("UIReconnect");
    }));
    EXPECT_LT(SecondsNow() - back, 10.0);  // one heartbeat's time-out, not three heartbeats
    EXPECT_EQ(client.server.AcceptedConnections(), 2u);
    EXPECT_TRUE(net.Connected());
}

}  // namespace
