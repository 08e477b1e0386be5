// The connection: connect time-out and failure, replacing a live connection, the disconnect
// path, a broken stream, and the per-connection receive state.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "game/net/FrameCodec.h"
#include "tests/game/net/NetTestSupport.h"

using namespace game;
using testing::ElementsAre;
using testsupport::Bytes;

namespace {

struct CoinHandler {
    static inline std::vector<int> coins;
    static void OnPushUpdateCurrency(const Proto::CmdPushUpdateCurrencyRspMsg& msg) { coins.push_back(msg.coin()); }
    static constexpr NetHandler table[] = {Push<&CoinHandler::OnPushUpdateCurrency>(CmdCode::PushUpdateCurrency)};
};

Bytes CoinFrame(int32_t coin) {
    Proto::CmdPushUpdateCurrencyRspMsg msg;
    msg.set_coin(coin);
    return *EncodeReply({CmdCode::PushUpdateCurrency, 0, 0, true, testsupport::Serialize(msg)});
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A loopback listener whose one-place accept queue is taken by a connection of its own, so
// that a further connect attempt neither succeeds nor fails.
class FullListener {
public:
    FullListener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd, 0);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        filler = socket(AF_INET, SOCK_STREAM, 0);
        connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ~FullListener() {
        close(filler);
        close(fd);
    }
    uint16_t port = 0;

private:
    int fd = -1, filler = -1;
};

// A port on which nothing listens.
uint16_t ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Waits up to five seconds of real time, running no frame, until `done` holds.
bool WaitWithoutFrames(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

class SocketClientTest : public nettest::NetTest {
protected:
    SocketClientTest() {
        CoinHandler::coins.clear();
        net().RegisterHandler<CoinHandler>();
    }
};

}  // namespace

TEST_F(SocketClientTest, AConnectThatNeitherSucceedsNorFailsIsAbandonedAfterOneSecond) {
    FullListener full;
    host.Engine().SetTimeScale(3);
    auto connecting = net().ConnectServer("127.0.0.1", full.port);
    host.Step(500);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    host.Step(450);
    EXPECT_FALSE(connecting.IsCompleted());
    host.Step(60);
    ASSERT_TRUE(connecting.IsCompleted());
    EXPECT_FALSE(connecting.Result());
    EXPECT_FALSE(net().Connected());
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);

    // The abandoned attempt leaves nothing behind.
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_TRUE(net().Connected());
    EXPECT_EQ(net().ConnectCount(), 1u);
}

TEST_F(SocketClientTest, ARefusedConnectIsLoggedAndBadPortsAreRefused) {
    for (int32_t port : {static_cast<int32_t>(ClosedPort()), 0, 70000, -1}) {
        SCOPED_TRACE(port);
        log.Clear();
        auto connecting = net().ConnectServer("127.0.0.1", port);
        ASSERT_TRUE(host.RunUntilIo([&] { return connecting.IsCompleted(); }));
        EXPECT_FALSE(connecting.Result());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "127.0.0.1:"), 1);
    }
    EXPECT_FALSE(net().Connected());
}

TEST_F(SocketClientTest, ASecondConnectClosesTheLiveConnectionAndWaitsOneSecond) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    auto again = net().ConnectServer("127.0.0.1", server.Port());
    host.Step(990);
    // The server sees the first connection go; no second one comes while the pause lasts.
    EXPECT_TRUE(WaitWithoutFrames([&] { return server.OpenConnections() == 0; }));
    EXPECT_EQ(server.AcceptedConnections(), 1u);
    EXPECT_FALSE(again.IsCompleted());
    host.Step(10);
    ASSERT_TRUE(host.RunUntilIo([&] { return again.IsCompleted(); }));
    EXPECT_TRUE(again.Result());
    ASSERT_TRUE(host.RunUntilIo([&] { return server.AcceptedConnections() == 2; }));
    EXPECT_TRUE(net().Connected());
}

TEST_F(SocketClientTest, TheServerClosingEndsTheConnectionOnce) {
    TrafficLog::enableLogInfo = true;
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "连接成功"), 1);
    server.CloseConnection();
    ASSERT_TRUE(host.RunUntilIo([&] { return log.Count(engine::LogLevel::Info, "======断开连接========") == 1; }));
    host.RunFrames(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnDisconnected bytesRead < 1"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnDisconnected"), 1);
    EXPECT_FALSE(net().Connected());

    // No heartbeat goes to a connection that has ended.
    host.Step(30000);
    host.RunFrames(3);
    EXPECT_EQ(server.Count(CmdCode::HeartBeat), 0);
}

TEST_F(SocketClientTest, AFrameLengthBelowItsHeaderClosesTheConnection) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    const Bytes broken{0x00, 0x03, 0x00, 0x00, 0x03};
    server.SendRaw(Join({CoinFrame(1), broken, CoinFrame(2)}));
    ASSERT_TRUE(host.RunUntilIo([&] { return !net().Connected() && CoinHandler::coins.size() == 1; }));
    host.RunFrames(5);
    EXPECT_THAT(CoinHandler::coins, ElementsAre(1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "frame length below its header"), 1);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.OpenConnections() == 0; }));
}

TEST_F(SocketClientTest, EachConnectionStartsWithAnEmptyReceiveBufferAndDropsTheOldOnesFrames) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Half a frame, then the server goes: the five bytes must not start the next stream.
    const Bytes half = CoinFrame(5);
    server.SendRaw(Bytes(half.begin(), half.begin() + 5));
    server.CloseConnection();
    ASSERT_TRUE(host.RunUntilIo([&] { return !net().Connected(); }));
    host.RunFrames(3);
    ASSERT_NO_FATAL_FAILURE(Connect());
    server.SendRaw(CoinFrame(7));
    ASSERT_TRUE(host.RunUntilIo([&] { return !CoinHandler::coins.empty(); }));
    EXPECT_THAT(CoinHandler::coins, ElementsAre(7));

    // A frame already on its way to the main thread when the connection is closed is dropped.
    server.SendRaw(CoinFrame(8));
    ASSERT_TRUE(WaitWithoutFrames([&] { return host.Engine().Queue()->Pending() > 0; }));
    net().Disconnect();
    host.RunFrames(3);
    EXPECT_THAT(CoinHandler::coins, ElementsAre(7));
    EXPECT_FALSE(net().Connected());
}
