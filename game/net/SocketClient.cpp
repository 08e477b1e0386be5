#include "game/net/SocketClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/net/FrameCodec.h"
#include "game/net/FrameSplitter.h"
#include "game/net/TrafficLog.h"

namespace game {

// What the I/O thread's handlers hold: the splitter (I/O thread only) and the way back to the
// main thread. `owner` is read and cleared on the main thread only.
struct SocketClient::Shared {
    std::shared_ptr<engine::MainThreadQueue> queue;
    SocketClient* owner = nullptr;
    FrameSplitter splitter;  // replies and pushes: a length field of at least 8
    uint64_t splitterGeneration = 0;
};

SocketClient::SocketClient() : shared(std::make_shared<Shared>()) {
    shared->queue = engine::Engine::Get().Queue();
    shared->owner = this;
    tcp.SetHandlers(
        [s = shared](uint64_t generation, const engine::TcpReadChunk& chunk) {
            if (generation != s->splitterGeneration) {
                s->splitter.Reset();
                s->splitterGeneration = generation;
            }
            if (s->splitter.Broken()) return;
            // The frames are views into the read's own buffer (a frame cut across reads into the
            // splitter's), which the batch keeps alive until the main thread has handled them.
            auto frames = s->splitter.Append(chunk.bytes, chunk.owner);
            const bool broken = s->splitter.Broken();
            if (frames.empty() && !broken) return;
            s->queue->Post([s, generation, frames = std::move(frames), broken] {
                if (s->owner) s->owner->Deliver(generation, frames, broken);
            });
        },
        [s = shared](uint64_t generation, const std::string& reason) {
            s->queue->Post([s, generation, reason] {
                if (s->owner && s->owner->tcp.Generation() == generation) s->owner->OnDisconnected(reason);
            });
        });
}

SocketClient::~SocketClient() { shared->owner = nullptr; }

void SocketClient::Initialize(FrameHandler frameHandler, DisconnectHandler disconnectHandler) {
    onFrame = std::move(frameHandler);
    onDisconnect = std::move(disconnectHandler);
}

engine::Task<bool> SocketClient::ConnectServer(std::string host, int32_t port) {
    if (port < 1 || port > 65535) {
        engine::LogError("connect to {}:{}: port out of range", host, port);
        co_return false;
    }
    if (Connected()) {
        Close();
        co_await engine::DelayRealtime(RECONNECT_PAUSE_MS);
    }
    auto& eng = engine::Engine::Get();
    auto attempt = tcp.Connect(host, static_cast<uint16_t>(port));
    const int64_t deadlineUs = eng.UnscaledTimeUs() + CONNECT_TIMEOUT_MS * 1000;
    co_await engine::WaitUntilWithinBudget([&] { return attempt.IsCompleted() || eng.UnscaledTimeUs() >= deadlineUs; });
    if (!attempt.IsCompleted()) {
        // Abandoned: closing bumps the generation, so the attempt's late outcome is ignored.
        Close();
        co_return false;
    }
    engine::TcpConnectResult result = attempt.Result();
    if (!result.ok) {
        if (result.generation == tcp.Generation()) Close();
        engine::LogError("connect to {}:{} failed: {}", host, port, result.error);
        co_return false;
    }
    // Another connect or a close came meanwhile: this connection is not the current one.
    co_return result.generation == tcp.Generation() && tcp.IsConnected();
}

bool SocketClient::Connected() const { return tcp.IsConnected(); }

void SocketClient::Close() { tcp.Close(); }

void SocketClient::SendMessage(std::vector<uint8_t> bytes) {
    if (!tcp.Send(std::move(bytes))) engine::LogError("client.connected----->>false");
}

void SocketClient::OnDisconnected(const std::string& message) {
    TrafficLog::Line("OnDisconnected " + message);
    Close();
    if (onDisconnect) onDisconnect();
}

void SocketClient::Deliver(uint64_t generation, const FrameSplitter::Batch& frames, bool broken) {
    for (const FrameSplitter::FrameView frame : frames) {
        // A handler may have closed or replaced the connection: the rest of its frames go.
        if (tcp.Generation() != generation) return;
        try {
            if (onFrame) onFrame(frame);
        } catch (...) {
            engine::LogException(std::current_exception(), "received frame");
        }
    }
    if (broken && tcp.Generation() == generation) {
        engine::LogError("received a frame length below its header: closing the connection");
        OnDisconnected("broken frame");
    }
}

}  // namespace game
