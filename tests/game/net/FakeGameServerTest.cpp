// The scripted peer itself: what the network tests stand on.

#include <gtest/gtest.h>

#include "engine/core/Tasks.h"
#include "engine/net/TcpClient.h"
#include "game/net/FrameCodec.h"
#include "game/net/FrameSplitter.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/HeadlessHost.h"

using namespace testsupport;

namespace {
// Runs the scripted server against a real client over a loopback socket and checks what comes
// back. Received bytes go through the splitter, which yields whole frames, and the decoded replies
// are gathered in a list that the handler and the test share under the mutex.
struct Client {
    engine::TcpClient tcp;
    std::mutex mutex;
    game::FrameSplitter splitter;
    std::vector<game::ReplyFrame> frames;
    Client() {
        tcp.SetHandlers(
            [this](uint64_t, std::span<const uint8_t> bytes) {
                std::lock_guard lock(mutex);
                for (auto& f : splitter.Append(bytes)) frames.push_back(*game::DecodeReply(f));
            },
            [](uint64_t, const std::string&) {});
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return frames.size();
    }
};
}  // namespace

TEST(FakeGameServerTest, AnswersExpectationsHeartbeatsHoldsAndPushes) {
    HeadlessHost host;
    FakeGameServer server;
    server.SetServerTimeMs(1000);
    server.Expect(403).ReplyBytes(0, {0x08, 0x06});
    server.Expect(400).ReplyWithoutBody(10).Hold();
    // Makes the server write its replies in pieces of one byte, so the splitter has to join them
    // into frames.
    server.SetWriteChunk(1);

    Client client;
    auto connect = client.tcp.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(host.RunUntilIo([&] { return connect.IsCompleted(); }));
    ASSERT_TRUE(connect.Result().ok);
    client.tcp.Send(*game::EncodeRequest(403, 1, true, {}));
    client.tcp.Send(*game::EncodeRequest(0, 2, false, {}));
    client.tcp.Send(*game::EncodeRequest(400, 3, false, {}));
    client.tcp.Send(*game::EncodeRequest(999, 4, false, {}));
    // Two replies arrive, for 403 and the heartbeat; 400 is held back and 999 has no expectation.
    // Waiting here before the release fixes the order of the frames checked below.
    ASSERT_TRUE(host.RunUntilIo([&] { return client.Count() == 2 && server.Unexpected().size() == 1; }));
    server.ReleaseHeld();
    server.PushBytes(801, {0x08, 0x01});
    ASSERT_TRUE(host.RunUntilIo([&] { return client.Count() == 4; }));

    std::lock_guard lock(client.mutex);
    EXPECT_EQ(client.frames[0].cmd, 403);
    EXPECT_EQ(client.frames[0].body, (Bytes{0x08, 0x06}));
    EXPECT_EQ(client.frames[1].cmd, 0);
    // The server time 1000 as a varint in field 1: 0xE8 gives 104, and 7 × 128 adds 896.
    EXPECT_EQ(client.frames[1].body, (Bytes{0x08, 0xE8, 0x07}));
    EXPECT_EQ(client.frames[2].resultCode, 10);
    EXPECT_FALSE(client.frames[2].hasBody);
    EXPECT_EQ(client.frames[3].cmd, 801);
    EXPECT_EQ(client.frames[3].order, 0);
    EXPECT_EQ(server.Count(403), 1);
}
