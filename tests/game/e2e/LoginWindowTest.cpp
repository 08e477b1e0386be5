// The login window of a played desktop client (its SDK logs in by the window's button), pressed
// where it is drawn, in the production composition against the local server's sample account:
// the first start waits for the player, who chooses a server and presses "进入游戏", and the
// SDK's login is sent; the next start, on the same preferences, has that server chosen and
// waits again. A refused SDK login opens the account-and-password popup, whose OK sends the
// password login.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "CmdAccount.pb.h"
#include "engine/platform/Preferences.h"
#include "game/protocol/CmdCode.h"
#include "game/session/AccountLogic.h"
#include "game/session/DesktopSdk.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/game/e2e/E2eSession.h"
#include "tests/support/GameClient.h"
#include "tools/localserver/SampleAccount.h"

namespace {

namespace CmdCode = game::CmdCode;
using game::UIManager;

// The requests the local server answered, in order (kept apart from the client, which the
// server's thread outlives).
class Requests {
public:
    localserver::GameServer::Handler Answering(const std::string& accountFile) {
        auto account = localserver::SampleAccount::Load(e2e::AccountFile(accountFile));
        EXPECT_TRUE(account);
        auto answer = account ? account->Handler() : localserver::GameServer::Handler();
        return [this, answer](localserver::GameServer& server, const localserver::Request& request) {
            {
                std::lock_guard lock(mutex);
                seen.push_back(request);
            }
            if (answer) answer(server, request);
        };
    }
    std::vector<localserver::Request> Of(int32_t cmd) const {
        std::lock_guard lock(mutex);
        std::vector<localserver::Request> found;
        for (const auto& request : seen)
            if (request.cmd == cmd) found.push_back(request);
        return found;
    }

private:
    mutable std::mutex mutex;
    std::vector<localserver::Request> seen;
};

// Two servers in the version file, both the test's game server.
std::string TwoServers(uint16_t port) {
    const std::string at = R"(, "ip": "127.0.0.1", "port": )" + std::to_string(port) + "}";
    return R"({"numVer": 1, "servers": [{"id": 3, "name": "测试服")" + at + R"(, {"id": 5, "name": "体验服")" + at + "]}";
}

game::UILoginCtrl* LoginWindowWithItsServers(testsupport::GameClient& client) {
    auto& windows = UIManager::Instance();
    if (!client.Until([&] {
            return windows.IsLoaded<game::UILogin>() && !game::AccountLogic::Instance().serverList.empty();
        }))
        return nullptr;
    client.Run(100);
    return windows.GetUI<game::UILogin>()->Ctrl();
}

// The login window neither logs in nor closes on its own while the player looks at it.
void ExpectItWaits(testsupport::GameClient& client, const Requests& requests) {
    client.Run(3000);
    EXPECT_TRUE(UIManager::Instance().IsLoaded<game::UILogin>());
    EXPECT_TRUE(requests.Of(CmdCode::LoginSdkBelvatt).empty());
    EXPECT_TRUE(requests.Of(CmdCode::Login).empty());
    EXPECT_EQ(game::AccountLogic::Instance().state, game::SessionState::CLOSE);
}

// A start that waits for the login window's press, with two servers in the version file and
// the preferences kept in `kept`; the login window once its server list is there.
game::UILoginCtrl* StartWithTwoServers(testsupport::GameClient& client, const std::filesystem::path& kept) {
    client.sdkLogin = game::DesktopSdk::Login::ByPress;
    client.http.Serve("/version.txt", 200, TwoServers(client.server.Port()));
    engine::Preferences::Attach(client.host.Engine(), kept);
    client.StartUp();
    return LoginWindowWithItsServers(client);
}

TEST(LoginWindowTest, TheFirstStartWaitsForTheServerAndTheButtonAndTheNextStartKeepsTheServer) {
    // The preferences both starts keep.
    const std::filesystem::path kept =
        std::filesystem::temp_directory_path() / ("login-window-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(kept);
    {
        Requests requests;
        testsupport::GameClient client(requests.Answering("account.json"));
        game::UILoginCtrl* login = StartWithTwoServers(client, kept);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->textServerName->Text(), "测试服") << "no server was chosen before: the first";
        ExpectItWaits(client, requests);

        // The server list, and the second server in it.
        ASSERT_TRUE(client.Press(&login->buttonSelectServer->GetGameObject()));
        ASSERT_TRUE(login->serverSelect->ActiveInHierarchy());
        game::ServerCell* second = nullptr;
        for (auto* cell : login->serverList->GetGameObject().GetComponentsInChildren<game::ServerCell>())
            if (cell->Index == 1 && cell->GetGameObject().ActiveInHierarchy()) second = cell;
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(client.Press(&second->GetGameObject()));
        EXPECT_FALSE(login->serverSelect->ActiveInHierarchy());
        EXPECT_EQ(login->textServerName->Text(), "体验服");
        EXPECT_TRUE(requests.Of(CmdCode::LoginSdkBelvatt).empty());

        ASSERT_TRUE(client.Press(&login->buttonLogin->GetGameObject()));
        ASSERT_NE(client.WaitLoaded<game::UIMain>(), nullptr);
        const auto sent = requests.Of(CmdCode::LoginSdkBelvatt);
        ASSERT_EQ(sent.size(), 1u);
        game::Proto::CmdLoginSdkBelvattReqMsg body;
        ASSERT_TRUE(body.ParseFromArray(sent[0].body.data(), static_cast<int>(sent[0].body.size())));
        EXPECT_EQ(body.userid(), game::DesktopSdk::localUserId);
        EXPECT_EQ(game::AccountLogic::Instance().state, game::SessionState::JOIN);
        ASSERT_TRUE(game::AccountLogic::Instance().selectedServer);
        EXPECT_EQ(game::AccountLogic::Instance().selectedServer->id, 5);
        auto& prefs = engine::Preferences::Of(client.host.Engine());
        EXPECT_EQ(prefs.GetInt("LastServerId"), 5);
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    {
        Requests requests;
        testsupport::GameClient client(requests.Answering("account.json"));
        game::UILoginCtrl* login = StartWithTwoServers(client, kept);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->textServerName->Text(), "体验服") << "the server of the last login";
        ExpectItWaits(client, requests);
        ASSERT_TRUE(client.Press(&login->buttonLogin->GetGameObject()));
        ASSERT_NE(client.WaitLoaded<game::UIMain>(), nullptr);
        EXPECT_EQ(requests.Of(CmdCode::LoginSdkBelvatt).size(), 1u);
        EXPECT_TRUE(requests.Of(CmdCode::LoginWithToken).empty()) << "every login goes through the SDK";
    }
    std::filesystem::remove(kept);
}

TEST(LoginWindowTest, ARefusedSdkLoginOpensThePasswordPopupWhoseOkLogsIn) {
    testsupport::GameClient client(testsupport::ScriptedAccount::Veteran());
    client.sdkLogin = game::DesktopSdk::Login::ByPress;
    client.server.Expect(CmdCode::LoginSdkBelvatt).ReplyWithoutBody(0);
    client.StartUp();
    game::UILoginCtrl* login = LoginWindowWithItsServers(client);
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->popupInputLogin->ActiveInHierarchy());
    ASSERT_TRUE(client.Press(&login->buttonLogin->GetGameObject()));
    ASSERT_TRUE(client.Until([&] { return client.server.Count(CmdCode::LoginSdkBelvatt) == 1; }));
    game::Proto::CmdPushLoginSdkBelvattResultRspMsg refused;
    refused.set_success(false);
    client.server.Push(CmdCode::PushLoginSdkBelvattResult, refused);
    ASSERT_TRUE(client.Until([&] { return login->popupInputLogin->ActiveInHierarchy(); }));
    EXPECT_FALSE(game::AccountLogic::Instance().sdkLoginSuccess);

    ASSERT_TRUE(client.Press(&login->inputAccount->GetGameObject()));
    client.ui.Type("traveller_2");
    ASSERT_TRUE(client.Press(&login->inputPassword->GetGameObject()));
    client.ui.Type("secret");
    ASSERT_TRUE(client.Press(&login->buttonOKInputLogin->GetGameObject()));
    ASSERT_NE(client.WaitLoaded<game::UIMain>(), nullptr);
    const auto sent = client.server.Received();
    game::Proto::CmdLoginReqMsg body;
    for (const auto& request : sent)
        if (request.cmd == CmdCode::Login) body.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()));
    EXPECT_EQ(body.accountname(), "traveller_2");
    EXPECT_FALSE(body.password().empty());
    EXPECT_NE(body.password(), "secret") << "the password travels encrypted";
    EXPECT_EQ(client.server.Count(CmdCode::LoginSdkBelvatt), 1) << "no second SDK login behind the popup";
    EXPECT_EQ(game::AccountLogic::Instance().accountName, "traveller_2");
}

}  // namespace
