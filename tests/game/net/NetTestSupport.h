#pragma once
// What the network tests share: a recording window port, a session whose relogin runs over
// the real client against the scripted server, and a fixture with the host, the server, the
// network service and the fakes of the services it calls.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <google/protobuf/message_lite.h>

#include "CmdAccount.pb.h"
#include "CmdHero.pb.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "game/core/BaseDataManager.h"
#include "game/core/DataMgrManager.h"
#include "game/net/NetManager.h"
#include "game/net/NetServiceImpl.h"
#include "game/net/NetUiPort.h"
#include "game/net/TrafficLog.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/NetWaits.h"

namespace nettest {

// Records every call in order (a block's release as its unblock), and the state the calls
// leave: a kind is blocked while any of its tokens is held.
class RecordingUiPort : public game::NetUiPort {
public:
    std::vector<std::string> calls;
    bool netBlocked = false;
    bool blocked = false;
    bool reconnectWindow = false;
    int netBlocks = 0;
    int blocks = 0;

    static std::shared_ptr<RecordingUiPort> Install() {
        auto port = std::make_shared<RecordingUiPort>();
        Register(port);
        return port;
    }
    game::InputBlock BlockInteractionNet() override { return Block("BlockInteractionNet", "UnblockInteractionNet", netBlocks, netBlocked); }
    game::InputBlock BlockInteraction() override { return Block("BlockInteraction", "UnblockInteraction", blocks, blocked); }
    void OpenReconnectWindow() override { Note("OpenReconnectWindow", reconnectWindow, true); }
    void CloseReconnectWindow() override { Note("CloseReconnectWindow", reconnectWindow, false); }

private:
    game::InputBlock Block(const char* call, const char* release, int& held, bool& flag) {
        calls.emplace_back(call);
        flag = ++held > 0;
        // The port outlives every token in these tests.
        return game::InputBlock([this, release, &held, &flag] {
            calls.emplace_back(release);
            flag = --held > 0;
        });
    }
    void Note(const char* call, bool& flag, bool value) {
        calls.emplace_back(call);
        flag = value;
    }
};

// Relogin as the account session does it: a new connection to the server, command 101 with
// the token, then every data manager reloads (its outcome not consulted) and the session is
// joined again.
class LoopbackSession : public coretest::FakeAccountSession {
public:
    uint16_t port = 0;
    std::string token = "session-token";

    static std::shared_ptr<LoopbackSession> Install(uint16_t port, int32_t state) {
        auto session = std::make_shared<LoopbackSession>();
        session->port = port;
        session->state = state;
        Register(session);
        return session;
    }
    engine::Task<int32_t> Relogin() override {
        ++relogins;
        auto& net = game::NetManager::Instance();
        if (!co_await net.ConnectServer("127.0.0.1", port)) co_return RELOGIN_NO_CONNECTION;
        game::Proto::CmdReloginReqMsg req;
        req.set_token(token);
        auto reply = co_await net.SendNetMessage<game::Proto::CmdReloginRspMsg>(game::CmdCode::Relogin, req);
        if (reply.resultCode != game::RESULT_OK) co_return RELOGIN_REFUSED;
        (void)co_await game::DataMgrManager::Instance().Reload();
        state = STATE_JOIN;
        co_return RELOGIN_OK;
    }
};

// A data manager whose reload sends command 400; it can be held before it sends.
class HeroReloadManager : public game::BaseDataManager<HeroReloadManager> {
public:
    bool hold = false;
    int reloads = 0;
    std::vector<int32_t> results;

    engine::Task<bool> LoadData() override { co_return co_await ReloadData(); }
    engine::Task<bool> ReloadData() override {
        ++reloads;
        co_await engine::WaitUntil([this] { return !hold; });
        auto reply = co_await game::NetManager::Instance().SendNetMessage<game::Proto::CmdLoadHeroDataRspMsg>(
            game::CmdCode::LoadHeroData);
        results.push_back(reply.resultCode);
        co_return reply.resultCode == game::RESULT_OK;
    }
    void ClearData() override {}
};

// Counts the pushes of command `Cmd` (body M), one the code under test does not use: pushes
// are handled in arrival order, so once a marker is handled every push before it was too.
template <int32_t Cmd, class M>
struct MarkerHandler {
    static constexpr int32_t cmd = Cmd;
    using Message = M;
    static inline int seen = 0;
    static void OnMarker(const M&) { ++seen; }
    static constexpr game::NetHandler table[] = {
        game::Push<&MarkerHandler::OnMarker>(Cmd),
    };
};

class NetTest : public testing::Test {
protected:
    NetTest() {
        service = std::make_shared<game::NetServiceImpl>();
        game::NetService::Register(service);
        net().Initialize();
    }
    ~NetTest() override { game::TrafficLog::enableLogInfo = game::GameConfig::enableLogInfo; }

    game::NetManager& net() { return game::NetManager::Instance(); }

    // Connects the client to the scripted server, and waits until the server has taken the
    // connection too (pushes and closes go to the server's newest connection).
    void Connect() {
        const size_t accepted = server.AcceptedConnections();
        auto connecting = net().ConnectServer("127.0.0.1", server.Port());
        ASSERT_TRUE(host.RunUntilIo([&] { return connecting.IsCompleted(); }));
        ASSERT_TRUE(connecting.Result());
        ASSERT_TRUE(host.RunUntilIo([&] { return server.AcceptedConnections() > accepted; }));
    }
    // Runs frames until `task` completes (bounded in real time): true once it has, its end then
    // in task.Result(); false (and the test failed) when it has not.
    template <class T>
    [[nodiscard]] bool Finish(engine::Task<T>& task, int realMs = 5000) {
        return host.RunUntilIo([&] { return task.IsCompleted(); }, realMs);
    }
    // Pushes `body` as `cmd`, then the marker of `Marker` (a MarkerHandler, registered); true
    // once the marker is handled, and so the first push.
    template <class Marker>
    bool PushBeforeMarker(int32_t cmd, const google::protobuf::MessageLite& body) {
        server.Push(cmd, body);
        const int before = Marker::seen;
        server.Push(Marker::cmd, typename Marker::Message());
        return host.RunUntilIo([&] { return Marker::seen > before; });
    }
    // The bodies of the requests of `cmd` the server took, in order, parsed as M.
    template <class M>
    std::vector<M> Sent(int32_t cmd) {
        std::vector<M> out;
        for (const auto& r : server.Received())
            if (r.cmd == cmd) {
                M m;
                m.ParseFromArray(r.body.data(), static_cast<int>(r.body.size()));
                out.push_back(m);
            }
        return out;
    }
    // Error texts the network service showed, by code.
    std::vector<std::string> ShownErrors() const { return messages->Shown("error"); }

    testsupport::HeadlessHost host;
    testsupport::FakeGameServer server;
    std::shared_ptr<coretest::FakeMessageService> messages = coretest::FakeMessageService::Install();
    std::shared_ptr<RecordingUiPort> ui = RecordingUiPort::Install();
    std::shared_ptr<game::NetServiceImpl> service;
    engine::LogCapture log;
};

}  // namespace nettest
