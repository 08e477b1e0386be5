// The headless client's run over its start-up in the production composition: a version check,
// a login or a join that fails ends the run as a failure within the request time-outs, naming
// what the player was shown.

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/client/HeadlessRun.h"
#include "engine/core/Log.h"
#include "game/boot/GameStart.h"
#include "game/protocol/CmdCode.h"
#include "game/session/AccountLogic.h"
#include "tests/support/GameClient.h"
#include "tests/support/SampleAccounts.h"
#include "tools/localserver/SampleAccount.h"

namespace {

namespace CmdCode = game::CmdCode;
using Handler = localserver::GameServer::Handler;

struct HeadlessCase {
    const char* name;
    // How the server answers; none: the sample account.
    std::function<Handler()> answer;
    int versionStatus;     // of the version file
    const char* shown;     // what the run names as its failure
    int64_t withinMs;      // of engine time
    // The desktop SDK as a played client has it: the login window waits for its button.
    bool byPress = false;
    friend std::ostream& operator<<(std::ostream& os, const HeadlessCase& c) { return os << c.name; }
};

Handler SampleAccount(const std::string& file = "account.json") {
    auto account = localserver::SampleAccount::Load(testsupport::SampleAccountFile(file));
    return account ? account->Handler() : Handler();
}

// Runs the client's start-up as the headless client does until the run ends: frames of 50 ms
// of engine time, the network threads given a moment of real time after each; the run's own
// bounds end it. False when it did not end within the frames allowed.
bool RunToItsEnd(testsupport::GameClient& client, client::HeadlessRun& run) {
    game::GameStart::BuildFirstScene(client.host.Scene());
    for (int frame = 0; frame < 2000; ++frame) {
        run.BeforeFrame();
        client.host.Step(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!run.AfterFrame()) {
            run.End();
            return true;
        }
    }
    return false;
}

// The played account reaches its main screen; a new player's join ends in the first story.
TEST(HeadlessRunEndTest, AJoinedRunSucceedsOnTheMainScreenOrTheFirstStory) {
    for (const char* file : {"account.json", "newaccount.json"}) {
        SCOPED_TRACE(file);
        testsupport::GameClient client(SampleAccount(file));
        client::HeadlessRun run;
        ASSERT_TRUE(RunToItsEnd(client, run));
        EXPECT_TRUE(run.Succeeded()) << run.Failure();
        EXPECT_EQ(game::AccountLogic::Instance().state, game::SessionState::JOIN);
    }
}

class HeadlessRunTest : public testing::TestWithParam<HeadlessCase> {};

TEST_P(HeadlessRunTest, AFailedWayInEndsTheRunAsAFailureNamingWhatWasShown) {
    const HeadlessCase& c = GetParam();
    testsupport::GameClient client(c.answer ? c.answer() : SampleAccount());
    if (c.byPress) client.sdkLogin = game::DesktopSdk::Login::ByPress;
    if (c.versionStatus != 200) client.http.Serve("/version.txt", c.versionStatus, "{}");
    engine::LogCapture log;
    auto& host = client.host;
    client::HeadlessRun run;
    const int64_t startUs = host.Engine().UnscaledTimeUs();
    ASSERT_TRUE(RunToItsEnd(client, run));
    EXPECT_FALSE(run.Succeeded());
    EXPECT_THAT(run.Failure(), testing::HasSubstr(c.shown));
    EXPECT_LE((host.Engine().UnscaledTimeUs() - startUs) / 1000, c.withinMs);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the run failed before the main screen"), 1);
    EXPECT_NE(game::AccountLogic::Instance().state, game::SessionState::JOIN);
}

INSTANTIATE_TEST_SUITE_P(
    WaysIn, HeadlessRunTest,
    testing::Values(
        // The version server answers with an error: text 12, whose OK would check again.
        HeadlessCase{"VersionCheckFails", nullptr, 500, "网络连接失败", 6000},
        // The game server takes the connection and never answers: the SDK login times out.
        HeadlessCase{"ServerNeverAnswers", [] { return Handler([](localserver::GameServer&, const localserver::Request&) {}); },
                     200, "error -4", 22000},
        // The game server's first reply is a broken frame: the client drops the connection.
        HeadlessCase{"MalformedFrame",
                     [] {
                         return Handler([](localserver::GameServer& s, const localserver::Request& r) {
                             s.SendRaw(r.connection, {0x00, 0x02, 0xFF, 0xFF, 0xFF, 0xFF});
                         });
                     },
                     200, "error -4", 22000},
        // The server refuses the player's items: the join's step shows text 12 and logs out.
        HeadlessCase{"JoinStepRefused",
                     [] {
                         Handler answer = SampleAccount();
                         return Handler([answer](localserver::GameServer& s, const localserver::Request& r) {
                             if (r.cmd == CmdCode::LoadItemData)
                                 s.SendReply(r.connection, r.cmd, r.order, 777, false, {});
                             else
                                 answer(s, r);
                         });
                     },
                     200, "网络连接失败", 10000},
        // Nobody presses the login window's button: the run ends at its bound, saying so.
        HeadlessCase{"LoginWindowWaitsForAPress", nullptr, 200, "--auto-login", client::HeadlessRun::TIME_LIMIT_MS + 100,
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
