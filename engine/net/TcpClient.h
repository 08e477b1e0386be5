#pragma once
// One TCP connection at a time to the game server, on one I/O thread of its own.
//
// - Connect resolves and connects on the I/O thread; its task completes on the main thread.
//   It has no time-out of its own: the caller races it against a frame wait, and an attempt
//   that lost the race is abandoned (its outcome is ignored).
// - Every connection has a generation. Reads (up to 8192 bytes each) are delivered in order to
//   the data handler on the I/O thread, tagged with their generation, so the receiver can drop
//   anything of an old connection. The next read starts after the handler returns.
// - Send queues one whole buffer; buffers are written in the order sent and never interleave.
// - A failed read or write, or the peer closing, ends the connection and is reported once to
//   the close handler (on the I/O thread) with its generation and a reason.
// - Close ends the connection from the main thread; it reports nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

struct TcpConnectResult {
    bool ok = false;
    uint64_t generation = 0;
    std::string error;
};

class TcpClient {
public:
    static constexpr size_t kReadChunk = 8192;

    using DataHandler = std::function<void(uint64_t generation, std::span<const uint8_t> bytes)>;
    using CloseHandler = std::function<void(uint64_t generation, const std::string& reason)>;

    TcpClient();
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Handlers are called on the I/O thread. Set them before connecting.
    void SetHandlers(DataHandler onData, CloseHandler onClosed);

    // Replaces any current connection. Completes on the main thread.
    Task<TcpConnectResult> Connect(std::string host, uint16_t port);

    // Queues `bytes` for writing on the current connection; false when there is none.
    bool Send(std::vector<uint8_t> bytes);
    void Close();

    bool IsConnected() const;
    // Generation of the current (or last) connection attempt.
    uint64_t Generation() const;

    // Tests only: runs on the I/O thread while a new connection is being marked connected.
    static inline std::function<void()> whileMarkingConnectedForTest;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
