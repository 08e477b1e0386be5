#pragma once
// A blocking loopback client of the frame protocol, for tests that talk to a game server as
// the wire does without the client's own network code: one request out, the frames the server
// sends back read one at a time, each wait bounded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <google/protobuf/message.h>

#include "game/net/FrameCodec.h"
#include "game/net/FrameSplitter.h"

namespace testsupport {

class WireClient {
public:
    explicit WireClient(uint16_t port) : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~WireClient() { ::close(fd); }
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    bool Connected() const { return connected; }

    // Sends `cmd` without a body; the next frame the server sent (its reply, unless a push
    // came first), or none within the bound.
    std::optional<game::ReplyFrame> Ask(int32_t cmd, uint8_t order = 1) { return Send(cmd, order, false, {}); }
    // Sends `cmd` with `body`; the reply of that order, the pushes before it skipped.
    std::optional<game::ReplyFrame> Ask(int32_t cmd, const google::protobuf::Message& body, uint8_t order = 1) {
        const std::string bytes = body.SerializeAsString();
        if (!Send(cmd, order, true, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, false)) return std::nullopt;
        for (auto frame = Next(); frame; frame = Next())
            if (frame->cmd == cmd && frame->order == order) return frame;
        return std::nullopt;
    }
    // The next frame the server sent (a reply or a push), or none within `ms`.
    std::optional<game::ReplyFrame> Next(int ms = 5000) {
        if (!pending.empty()) return Pop();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) continue;
            uint8_t chunk[4096];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            for (auto whole : splitter.Append({chunk, static_cast<size_t>(n)})) pending.emplace_back(whole.begin(), whole.end());
            if (!pending.empty()) return Pop();
        }
        return std::nullopt;
    }

private:
    // Sends a request frame; with `read`, the next frame back.
    std::optional<game::ReplyFrame> Send(int32_t cmd, uint8_t order, bool hasBody, std::span<const uint8_t> body,
                                         bool read = true) {
        if (!connected) return std::nullopt;
        auto frame = game::EncodeRequest(cmd, order, hasBody, body);
        if (!frame || ::send(fd, frame->data(), frame->size(), 0) != static_cast<ssize_t>(frame->size())) return std::nullopt;
        if (!read) return game::ReplyFrame{};
        return Next();
    }
    std::optional<game::ReplyFrame> Pop() {
        auto reply = game::DecodeReply(pending.front());
        pending.erase(pending.begin());
        return reply;
    }

    int fd;
    bool connected = false;
    game::FrameSplitter splitter;
    std::vector<std::vector<uint8_t>> pending;
};

}  // namespace testsupport
