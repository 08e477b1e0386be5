/*
 * Connects TcpClient to an asio peer on loopback and checks ordered writes, received data, closes
 * and the generation number that tells one connection from the next. The peer runs its sockets on
 * its own thread, and what the client's handlers are told is gathered in Collected under a mutex.
 * Most waits step the host through RunUntilIo until a condition holds, since network events arrive
 * at no fixed frame. Handlers are wired before Connect, so nothing a connection reports is missed.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <asio.hpp>
#include <gtest/gtest.h>

#include "engine/core/Tasks.h"
#include "engine/net/TcpClient.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using testsupport::HeadlessHost;

namespace {

// A loopback peer on its own thread: records what it receives, can send and close.
class Peer {
public:
    // Port 0 lets the system choose a free port. The first accept is queued before the thread
    // starts, because io.run() returns at once when it has no work.
    Peer() : acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        Accept();
        thread = std::thread([this] { io.run(); });
    }
    // The acceptor and sockets are used on the I/O thread, so they are closed there. stop() ends
    // run() even with operations pending, and the join keeps handlers that captured this from
    // outliving the object.
    ~Peer() {
        asio::post(io, [this] {
            asio::error_code ec;
            acceptor.close(ec);
            for (auto& s : sockets) s->close(ec);
            io.stop();
        });
        thread.join();
    }
    uint16_t Port() const { return acceptor.local_endpoint().port(); }
    std::string Received() {
        std::lock_guard lock(mutex);
        return received;
    }
    int Accepted() const { return accepted; }
    // Posted so that sockets is touched on the I/O thread alone. A connection must have been
    // accepted already, as back() needs a non-empty vector.
    void SendToLast(std::string bytes) {
        asio::post(io, [this, bytes = std::move(bytes)] {
            // async_write does not copy the bytes; the completion handler holds this pointer to
            // keep them alive until the write ends.
            auto data = std::make_shared<std::string>(bytes);
            asio::async_write(*sockets.back(), asio::buffer(*data), [data](asio::error_code, size_t) {});
        });
    }
    void CloseLast() {
        asio::post(io, [this] {
            asio::error_code ec;
            sockets.back()->close(ec);
        });
    }

private:
    // Queues itself again after each connection, so one peer can serve several; an error, such as
    // the acceptor being closed, ends the chain.
    void Accept() {
        acceptor.async_accept([this](asio::error_code ec, asio::ip::tcp::socket s) {
            if (ec) return;
            auto socket = std::make_shared<asio::ip::tcp::socket>(std::move(s));
            sockets.push_back(socket);
            // Counted after the socket is stored, so a test that has seen the count can use
            // SendToLast or CloseLast.
            ++accepted;
            Read(socket);
            Accept();
        });
    }
    // Each pending read keeps its socket and buffer alive through the handler's captures. The
    // chain ends at the first error, which includes the other side closing.
    void Read(std::shared_ptr<asio::ip::tcp::socket> socket) {
        auto buffer = std::make_shared<std::array<char, 4096>>();
        socket->async_read_some(asio::buffer(*buffer), [this, socket, buffer](asio::error_code ec, size_t n) {
            if (ec) return;
            {
                std::lock_guard lock(mutex);
                received.append(buffer->data(), n);
            }
            Read(socket);
        });
    }
    // Declared first so that it is destroyed last, after the acceptor and sockets that use it.
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
    std::vector<std::shared_ptr<asio::ip::tcp::socket>> sockets;
    std::thread thread;
    std::mutex mutex;
    std::string received;
    std::atomic<int> accepted{0};
};

struct Collected {
    std::mutex mutex;
    std::string data;
    std::vector<std::pair<uint64_t, std::string>> closes;
    std::vector<uint64_t> dataGenerations;
    std::string Data() {
        std::lock_guard lock(mutex);
        return data;
    }
    size_t Closes() {
        std::lock_guard lock(mutex);
        return closes.size();
    }
};

void Wire(TcpClient& client, Collected& out) {
    client.SetHandlers(
        [&out](uint64_t gen, std::span<const uint8_t> bytes) {
            std::lock_guard lock(out.mutex);
            out.data.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            out.dataGenerations.push_back(gen);
        },
        [&out](uint64_t gen, const std::string& reason) {
            std::lock_guard lock(out.mutex);
            out.closes.emplace_back(gen, reason);
        });
}

}  // namespace

TEST(TcpClientTest, ConnectsWritesInOrderAndReceives) {
    HeadlessHost host;
    Peer peer;
    TcpClient client;
    Collected got;
    Wire(client, got);
    auto connect = client.Connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(host.RunUntilIo([&] { return connect.IsCompleted(); }));
    auto result = connect.Result();
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(client.IsConnected());

    std::string expected;
    for (int i = 0; i < 200; ++i) {
        // Frame i carries i × 37 filler bytes, from 7 bytes in all for frame 0 to 7372 for frame
        // 199. The larger ones exceed the peer's 4096-byte buffer, so frames are split across
        // reads and a mix-up would show in the joined text.
        std::string frame = "frame" + std::to_string(i) + ";" + std::string(static_cast<size_t>(i) * 37, 'x');
        expected += frame;
        ASSERT_TRUE(client.Send(std::vector<uint8_t>(frame.begin(), frame.end())));
    }
    ASSERT_TRUE(host.RunUntilIo([&] { return peer.Received().size() == expected.size(); }));
    EXPECT_EQ(peer.Received(), expected);  // whole buffers, in order, never interleaved

    peer.SendToLast(std::string(20000, 'r'));
    // The bytes may come in several pieces, so the wait is for the total, and the generation is
    // checked for each piece.
    ASSERT_TRUE(host.RunUntilIo([&] { return got.Data().size() == 20000; }));
    for (auto gen : got.dataGenerations) EXPECT_EQ(gen, result.generation);
}

TEST(TcpClientTest, PeerClosingIsReportedOnceAndEndsTheConnection) {
    HeadlessHost host;
    Peer peer;
    TcpClient client;
    Collected got;
    Wire(client, got);
    auto connect = client.Connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(host.RunUntilIo([&] { return connect.IsCompleted(); }));
    ASSERT_TRUE(connect.Result().ok);
    // The client can be connected before the peer's accept handler has run, and CloseLast needs
    // the stored socket.
    ASSERT_TRUE(host.RunUntilIo([&] { return peer.Accepted() == 1; }));
    peer.CloseLast();
    ASSERT_TRUE(host.RunUntilIo([&] { return got.Closes() == 1; }));
    EXPECT_EQ(got.closes[0].second, "bytesRead < 1");
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.Send({1, 2, 3}));
    // Gives a second report of the same close some frames in which to show up.
    host.RunFrames(5);
    EXPECT_EQ(got.Closes(), 1u);
}

TEST(TcpClientTest, RefusedConnectFailsAndANewConnectionGetsANewGeneration) {
    HeadlessHost host;
    uint16_t closedPort;
    {
        // The peer's destructor closes its acceptor, which leaves a port that nobody listens on.
        Peer gone;
        closedPort = gone.Port();
    }
    TcpClient client;
    Collected got;
    Wire(client, got);
    auto refused = client.Connect("127.0.0.1", closedPort);
    ASSERT_TRUE(host.RunUntilIo([&] { return refused.IsCompleted(); }));
    EXPECT_FALSE(refused.Result().ok);
    EXPECT_EQ(got.Closes(), 0u);  // a failed attempt is not a dropped connection

    Peer peer;
    auto first = client.Connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(host.RunUntilIo([&] { return first.IsCompleted(); }));
    auto firstGen = first.Result().generation;
    // Connects again without closing the first connection; the new one takes over under a higher
    // generation.
    auto second = client.Connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(host.RunUntilIo([&] { return second.IsCompleted(); }));
    auto secondResult = second.Result();
    ASSERT_TRUE(secondResult.ok);
    EXPECT_GT(secondResult.generation, firstGen);
    // Until both are accepted, the last socket could still be the first connection's.
    ASSERT_TRUE(host.RunUntilIo([&] { return peer.Accepted() == 2; }));
    // Data sent to the new connection arrives tagged with its generation only.
    peer.SendToLast("hello");
    ASSERT_TRUE(host.RunUntilIo([&] { return got.Data() == "hello"; }));
    for (auto gen : got.dataGenerations) EXPECT_EQ(gen, secondResult.generation);
    client.Close();
    EXPECT_FALSE(client.IsConnected());
}

// A Close from the main thread while the I/O thread marks the new connection connected: the
// client must not count itself connected on the closed connection.
TEST(TcpClientTest, ACloseWhileTheConnectionIsMarkedConnectedLeavesItClosed) {
    HeadlessHost host;
    Peer peer;
    TcpClient client;
    Collected got;
    Wire(client, got);
    std::atomic<bool> inWindow{false}, closing{false};
    TcpClient::whileMarkingConnectedForTest = [&] {
        inWindow = true;
        // Holds the marking open until the test is about to call Close. The count bounds the wait,
        // so a failing test does not hang.
        for (int i = 0; i < 2000 && !closing; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Room for the Close to run here, unless it has to wait for the marking to end.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    auto connect = client.Connect("127.0.0.1", peer.Port());
    // Plain sleeps are enough here: the hook is reached on the I/O thread without a frame being
    // run.
    for (int i = 0; i < 5000 && !inWindow; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(inWindow);
    // Set before Close, because Close may have to wait until the hook returns, and the hook waits
    // for this flag.
    closing = true;
    client.Close();
    EXPECT_FALSE(client.IsConnected());
    ASSERT_TRUE(host.RunUntilIo([&] { return connect.IsCompleted(); }));
    // The hook is static and refers to this test's locals, so it is cleared before they go.
    TcpClient::whileMarkingConnectedForTest = nullptr;
    // Asked again once the attempt has completed, to catch a marking that lands after the Close.
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.Send({1, 2, 3}));
}
