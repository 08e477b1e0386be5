// The sample account's servers as the benchmarks and the gallery hold them, for many clients
// one after another in one process: a client starting over is answered as the first was.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/net/FrameCodec.h"
#include "game/net/FrameSplitter.h"
#include "game/protocol/CmdCode.h"
#include "tools/gallery/Showcase.h"

namespace {

// A blocking loopback connection that sends a request and waits for its reply's body.
class Connection {
public:
    explicit Connection(uint16_t port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval wait{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~Connection() { ::close(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The body of the reply to an empty request of `cmd`; none when no reply came.
    std::optional<std::vector<uint8_t>> Ask(int32_t cmd) {
        if (!connected) return std::nullopt;
        const auto frame = game::EncodeRequest(cmd, ++order, true, {});
        if (!frame || ::send(fd, frame->data(), frame->size(), 0) != static_cast<ssize_t>(frame->size())) return std::nullopt;
        uint8_t chunk[4096];
        while (true) {
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0) return std::nullopt;
            for (const auto& bytes : splitter.Append({chunk, static_cast<size_t>(got)})) {
                const auto reply = game::DecodeReply(bytes);
                if (reply && reply->cmd == cmd && reply->order == order) return reply->body;
            }
        }
    }

private:
    int fd = -1;
    bool connected = false;
    uint8_t order = 0;
    game::FrameSplitter splitter;
};

TEST(SampleServers, AClientThatStartsOverIsAnsweredFromTheFirstScriptedReplyAgain) {
    gallery::SampleServers servers(std::string(GAME_ASSETS_ROOT) + "/LocalServer/account.json");
    ASSERT_EQ(servers.Error(), "");
    const int32_t turn = game::CmdCode::GameTurnChallenge;
    std::optional<std::vector<uint8_t>> first, second;
    {
        Connection one(servers.GamePort());
        first = one.Ask(turn);
        second = one.Ask(turn);
    }
    ASSERT_TRUE(first && second);
    ASSERT_NE(*first, *second);  // the battle's two turns are scripted apart

    // The next client, had the account not started over, would be answered with the last turn.
    servers.StartOver();
    Connection next(servers.GamePort());
    EXPECT_EQ(next.Ask(turn), first);
    EXPECT_EQ(next.Ask(turn), second);
}

}  // namespace
