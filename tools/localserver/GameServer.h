#pragma once
// A loopback game server that speaks the frame protocol: it accepts connections, cuts their
// request frames, hands each to a handler on its own thread, and sends replies, pushes and raw
// bytes on request (from any thread). The local server program and the integration tests'
// scripted peer are both built on it. It knows no game rules.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace localserver {

struct Request {
    uint64_t connection = 0;
    int32_t cmd = 0;
    uint8_t order = 0;
    bool hasBody = false;
    std::vector<uint8_t> body;
};

class GameServer {
public:
    // Called on the server's thread for every request frame, in arrival order.
    using Handler = std::function<void(GameServer& server, const Request& request)>;

    // Listens on `address`:`port` (0: an ephemeral port).
    explicit GameServer(uint16_t port = 0, const std::string& address = "127.0.0.1");
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    uint16_t Port() const;
    void SetHandler(Handler handler);

    // Writes larger than `bytes` are cut into writes of at most that many bytes (0: whole).
    void SetWriteChunk(size_t bytes);

    void SendReply(uint64_t connection, int32_t cmd, uint8_t order, int16_t resultCode, bool hasBody,
                   std::span<const uint8_t> body);
    // A push to the newest connection (order 0).
    void Push(int32_t cmd, std::span<const uint8_t> body, bool hasBody = true, int16_t resultCode = 0);
    void SendRaw(uint64_t connection, std::vector<uint8_t> bytes);
    void CloseConnection(uint64_t connection);
    void CloseAll();

    // 0 when no connection was ever accepted.
    uint64_t NewestConnection() const;
    size_t OpenConnections() const;
    size_t AcceptedConnections() const;
    // Frames that could not be read as requests, per connection closed for it.
    size_t BrokenStreams() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace localserver
