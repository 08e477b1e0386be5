#pragma once
// The client's one connection to the game server, on engine::TcpClient.
//
// Threads: the TcpClient's I/O thread only cuts the byte stream into frames (one splitter per
// connection, so a half frame of an old connection never joins the next) and posts them,
// tagged with their connection's generation, to the main thread. Everything else runs on the
// main thread: frames of a connection that is no longer the current one are dropped there, and
// the frame and disconnect handlers are called there, frames in arrival order.
//
// A frame whose length field is below the reply header (8) breaks the stream: no later byte
// can be trusted to start a frame, so the connection is ended through the disconnect path.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/net/TcpClient.h"
#include "game/net/FrameSplitter.h"

namespace game {

class SocketClient {
public:
    // Main thread. An exception from the frame handler is logged and the next frame handled.
    using FrameHandler = std::function<void(std::span<const uint8_t> frame)>;
    using DisconnectHandler = std::function<void()>;

    static constexpr int64_t CONNECT_TIMEOUT_MS = 1000;
    // The pause after closing a live connection before the next connect.
    static constexpr int64_t RECONNECT_PAUSE_MS = 1000;

    SocketClient();  // needs the live engine
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    void Initialize(FrameHandler onFrame, DisconnectHandler onDisconnect);

    // True when connected and reading. A live connection is closed first and 1000 ms pass
    // (unscaled); the attempt races 1000 ms of unscaled time and is abandoned when it loses
    // (nothing logged); a failure is logged as an error.
    engine::Task<bool> ConnectServer(std::string host, int32_t port);
    bool Connected() const;
    // Ends the connection; nothing is logged and no one is told.
    void Close();
    // Writes one whole frame; without a connection the error "client.connected----->>false" is
    // logged and the bytes are dropped.
    void SendMessage(std::vector<uint8_t> bytes);
    // The disconnect path: logs "OnDisconnected <message>" (traffic log), closes, and tells the
    // disconnect handler.
    void OnDisconnected(const std::string& message);

private:
    struct Shared;
    void Deliver(uint64_t generation, const FrameSplitter::Batch& frames, bool broken);

    std::shared_ptr<Shared> shared;
    FrameHandler onFrame;
    DisconnectHandler onDisconnect;
    // Last: its destructor joins the I/O thread before the rest goes.
    engine::TcpClient tcp;
};

}  // namespace game
