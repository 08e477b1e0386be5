#pragma once
// The network manager: the connection state, the request layer and push dispatch. Main thread
// only (the socket's I/O thread posts received frames here, see SocketClient).
//
// Requests. SendNetMessage<T> serialises the request, takes an order number (1 to 255, never
// 0, wrapping, never reset), records a pending call under it, writes the frame and waits for
// the reply with that order number or for the command's time-out (unscaled time). The command
// table decides the has-body flag (no body, empty body or the message), the time-out and, for
// the forms without `blockUI`, the input block. A reply completes its call only when its
// command id is the request's; a reply that comes after its call timed out is dropped and
// logged. When all 255 orders are taken, a request waits (in arrival order) until the order it
// is due to take is free, so no request ever takes another's slot. Every failure is reported
// once to the network service.
//
// Pushes. Handler classes are registered with RegisterHandler<H>(); a frame of a registered
// command is parsed and handed to its handler in arrival order. A push frame without body is
// logged and not dispatched; an exception in a handler is logged and the next frame handled.
//
// NetManager is a plain singleton: nothing of it needs a place in the scene (the heartbeat
// is a timer of the timer manager).

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <google/protobuf/message.h>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/net/FrameCodec.h"
#include "game/net/NetHandler.h"
#include "game/net/Result.h"
#include "game/net/SocketClient.h"

namespace game {

class NetManager : public Singleton<NetManager> {
public:
    static constexpr float HEARTBEAT_INTERVAL_S = 30;
    // The time-out of a command the table does not know.
    static constexpr int32_t DEFAULT_TIMEOUT_MS = 5000;

    NetManager();  // needs the live engine
    ~NetManager();

    // Adds the 30-second heartbeat timer (unscaled) and listens to the application's pause
    // reports, a jump of the device clock longer than the heartbeat's interval between two
    // frames (a machine that slept) counting as one. Once per process, before the first
    // connection; later calls do nothing.
    void Initialize();

    // ---- requests ---------------------------------------------------------------------------
    template <class T>
    engine::Task<Result<T>> SendNetMessage(int32_t cmd) {
        return Typed<T>(Send(Prepare(cmd, nullptr, std::nullopt, T::default_instance())));
    }
    template <class T>
    engine::Task<Result<T>> SendNetMessage(int32_t cmd, bool blockUI) {
        return Typed<T>(Send(Prepare(cmd, nullptr, blockUI, T::default_instance())));
    }
    template <class T>
    engine::Task<Result<T>> SendNetMessage(int32_t cmd, const google::protobuf::Message& data) {
        return Typed<T>(Send(Prepare(cmd, &data, std::nullopt, T::default_instance())));
    }
    template <class T>
    engine::Task<Result<T>> SendNetMessage(int32_t cmd, const google::protobuf::Message& data, bool blockUI) {
        return Typed<T>(Send(Prepare(cmd, &data, blockUI, T::default_instance())));
    }

    // Passes a failure to the network service.
    void HandleError(int32_t cmd, int32_t resultCode);

    // Diagnostic: a reply frame given as hexadecimal text (two digits a byte) read as a reply
    // of type T, with its receive line in the traffic log. Touches no pending call and
    // dispatches nothing; an unreadable frame or body gives -3.
    template <class T>
    Result<T> TestMessage(std::string_view buffStr) {
        auto raw = DecodeForTest(buffStr, T::default_instance());
        return ToResult<T>(raw);
    }

    // ---- connection -------------------------------------------------------------------------
    // Connects (see SocketClient::ConnectServer); the heartbeat failure count is cleared before
    // and after.
    engine::Task<bool> ConnectServer(std::string host, int32_t port);
    bool Connected() const;
    // Closes the connection; reconnects nothing, reports nothing.
    void Disconnect();
    // The socket's disconnect path ended the connection.
    void OnDisConnect();
    // Successful connects so far in this process.
    uint64_t ConnectCount() const { return connectCount; }

    // ---- heartbeat --------------------------------------------------------------------------
    // The heartbeat timer's action: a check while connected.
    void HeartBeat();
    // One heartbeat check; three failures in a row end the connection ("checkstate") and
    // start a reconnection.
    engine::Task<void> CheckSocketState();
    // The application went to the background (true) or came back (false), as the engine's
    // application reports it (listened to from Initialize on). Back with a live connection,
    // one heartbeat check starts at once, and a single failure of it ends the connection.
    void OnApplicationPause(bool pauseState);
    // Heartbeat checks failed in a row.
    int32_t errorCount = 0;

    // ---- pushes -----------------------------------------------------------------------------
    template <class H>
    void RegisterHandler() {
        RegisterHandlers(H::table);
    }
    void RegisterHandlers(std::span<const NetHandler> table);
    const NetHandler* FindHandler(int32_t cmd) const;

    // One received frame (whole, length field included).
    void OnReceivedMessage(std::span<const uint8_t> frame);

    // ---- state, for diagnostics and tests ---------------------------------------------------
    // The order number the next request takes.
    int32_t NextOrder() const { return order; }
    // Requests waiting for their reply.
    size_t PendingCalls() const;
    SocketClient& Socket() { return *socketClient; }

private:
    struct NetCall {
        int32_t cmd = 0;
        const google::protobuf::Message* replyPrototype = nullptr;  // the reply type's default instance
        bool hasResult = false;
        bool timedOut = false;  // the request gave up; a late reply for it is dropped
        int32_t resultCode = 0;
        std::unique_ptr<google::protobuf::Message> result;
    };
    struct OutgoingRequest {
        int32_t cmd = 0;
        bool hasBody = false;
        std::vector<uint8_t> body;
        const google::protobuf::Message* replyPrototype = nullptr;
        bool blockUI = false;
        int32_t timeoutMs = DEFAULT_TIMEOUT_MS;
        std::string loggedText;  // the message's text form, when the traffic log is on
    };
    struct RawResult {
        int32_t resultCode = RESULT_OK;
        std::unique_ptr<google::protobuf::Message> data;
    };

    OutgoingRequest Prepare(int32_t cmd, const google::protobuf::Message* data, std::optional<bool> blockUI,
                            const google::protobuf::Message& replyPrototype);
    engine::Task<RawResult> Send(OutgoingRequest request);
    RawResult DecodeForTest(std::string_view hex, const google::protobuf::Message& replyPrototype);

    template <class T>
    static Result<T> ToResult(RawResult& raw) {
        std::optional<T> data;
        if (raw.data) data.emplace(std::move(static_cast<T&>(*raw.data)));
        return Result<T>::ResultOf(raw.resultCode, std::move(data));
    }
    template <class T>
    static engine::Task<Result<T>> Typed(engine::Task<RawResult> raw) {
        RawResult r = co_await raw;
        co_return ToResult<T>(r);
    }

    bool SlotFree(int32_t slot) const;
    void Complete(NetCall& call, const ReplyFrame& frame);
    void Dispatch(const NetHandler& handler, const ReplyFrame& frame);

    std::array<std::shared_ptr<NetCall>, 256> netCalls;
    std::unordered_map<int32_t, NetHandler> handlers;
    std::unique_ptr<SocketClient> socketClient;
    int32_t order = 1;
    bool connected = false;
    bool initialized = false;
    // The engine whose application reports pauses here, and the listener's id there.
    engine::Engine* pauseEngine = nullptr;
    uint64_t pauseListener = 0;
    uint64_t connectCount = 0;
    // Requests waiting for their order number, first come first served.
    std::deque<uint64_t> orderQueue;
    uint64_t nextTicket = 1;
};

}  // namespace game
