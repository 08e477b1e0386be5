/*
 * Carries protobuf requests over one socket and matches the replies to the coroutines waiting for
 * them. A request passes through Prepare, which serialises it, and Send, which parks a call in
 * netCalls under an order number, writes the frame and polls that call until it has a result or
 * its deadline passes. Incoming frames enter at OnReceivedMessage, which fills the parked call,
 * hands the frame to a registered push handler, or does both. The heartbeat sends through the
 * network service and uses errorCount to decide when the link is given up.
 */
#include "game/net/NetManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScopeExit.h"
#include "engine/platform/Application.h"
#include "game/core/CryptoUtils.h"
#include "game/core/TimerManager.h"
#include "game/net/NetService.h"
#include "game/net/NetUiPort.h"
#include "game/net/TrafficLog.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "game/protocol/MessageCodec.h"

namespace game {
namespace {

// A view of the same bytes without a copy, valid only while the vector lives unchanged; callers
// use it just for the length of one parse.
std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

NetManager::NetManager() : socketClient(std::make_unique<SocketClient>()) {
    socketClient->Initialize([this](std::span<const uint8_t> frame) { OnReceivedMessage(frame); },
                             [this] { OnDisConnect(); });
}

NetManager::~NetManager() {
    // The engine may have gone first (a test's process reset): then so has its listener.
    if (pauseEngine && engine::Engine::Current() == pauseEngine)
        if (auto* application = pauseEngine->Find<engine::Application>()) application->onPause.Remove(pauseListener);
}

void NetManager::Initialize() {
    if (initialized) return;
    initialized = true;
    // Looked up when it fires: the timer outlives no manager, but it cannot be removed.
    TimerManager::Instance().AddRealtimeTimer(HEARTBEAT_INTERVAL_S, [] {
        if (NetManager::HasInstance()) NetManager::Instance().HeartBeat();
    });
    if (engine::Engine* current = engine::Engine::Current()) {
        pauseEngine = current;
        auto& application = engine::Application::Of(*current);
        // The listener captures this, so the id and the engine are kept for the destructor to
        // remove it.
        pauseListener = application.onPause.Add([this](bool paused) { OnApplicationPause(paused); });
        // A sleep longer than a heartbeat's interval comes back as a return to the foreground,
        // so that the connection is checked at once rather than at the next beat.
        application.NoticeClockJumps(static_cast<int64_t>(HEARTBEAT_INTERVAL_S * 1000));
    }
}

// ---- requests -----------------------------------------------------------------------------

NetManager::OutgoingRequest NetManager::Prepare(int32_t cmd, const google::protobuf::Message* data,
                                                std::optional<bool> blockUI,
                                                const google::protobuf::Message& replyPrototype) {
    // Runs before the Send coroutine is created and copies the message into bytes, so the caller's
    // data need not outlive the call to SendNetMessage.
    OutgoingRequest request;
    request.cmd = cmd;
    request.replyPrototype = &replyPrototype;
    const CommandPolicy* policy = FindCommand(cmd);
    if (!policy || policy->IsPush()) engine::LogWarning("request of command {}, which the client does not send", cmd);

    // A command the table doesn't list, or lists as a push, takes its body from the arguments: a
    // message if one was given, otherwise none.
    RequestBody body = (policy && !policy->IsPush()) ? policy->request : (data ? RequestBody::Message : RequestBody::Absent);
    if (body != RequestBody::Message && data && data->ByteSizeLong() > 0)
        engine::LogWarning("request of command {} goes without a message; its fields are not sent", cmd);
    // A command that calls for a message but was given none still sets the flag, and goes out with
    // a body of zero bytes.
    request.hasBody = body != RequestBody::Absent;
    if (body == RequestBody::Message && data) {
        // ByteSizeLong also caches the sizes that SerializeWithCachedSizesToArray relies on, so it
        // must come first, with no change to the message in between.
        const size_t size = data->ByteSizeLong();
        request.body.resize(size);
        if (size > 0) data->SerializeWithCachedSizesToArray(request.body.data());
        if (TrafficLog::On() && cmd != CmdCode::HeartBeat) request.loggedText = TextForm(*data);
    }
    request.blockUI = blockUI.value_or(policy && policy->blocksInput);
    request.timeoutMs = policy ? policy->replyTimeoutMs : DEFAULT_TIMEOUT_MS;
    return request;
}

// A timed-out or answered call no longer owns its order number, even though its entry may still be
// in the array.
bool NetManager::SlotFree(int32_t slot) const {
    const auto& call = netCalls[static_cast<size_t>(slot)];
    return !call || call->timedOut || call->hasResult;
}

engine::Task<NetManager::RawResult> NetManager::Send(OutgoingRequest request) {
    const int32_t cmd = request.cmd;
    // Without a connection the caller gets RESULT_TIMEOUT even if the reconnection succeeds, and
    // has to send again itself.
    if (!Connected()) {
        // The request is not repeated after the reconnection; the heartbeat never starts one.
        if (cmd != CmdCode::HeartBeat) {
            if (auto* service = NetService::Instance()) co_await service->Reconnect();
        }
        co_return RawResult{RESULT_TIMEOUT, nullptr};
    }
    // Checked before an order number is taken, so an oversized request uses none up and leaves no
    // call behind.
    if (request.body.size() > kMaxRequestBody) {
        engine::LogError("request of command {}: a body of {} bytes does not fit a frame; not sent", cmd, request.body.size());
        HandleError(cmd, RESULT_TIMEOUT);
        co_return RawResult{RESULT_TIMEOUT, nullptr};
    }

    // Each blocking request holds its own block until it ends.
    InputBlock block;
    // Taken ahead of the wait for an order number, so input is already blocked while the request
    // queues.
    if (request.blockUI)
        if (auto* ui = NetUiPort::Instance()) block = ui->BlockInteractionNet();

    // The order due next may still belong to a request in flight: wait for it, in turn.
    if (!orderQueue.empty() || !SlotFree(order)) {
        // A newcomer queues whenever others wait, even if the slot is free by now; otherwise it
        // could overtake them. The ticket leaves the queue at the end of this block, also if the
        // coroutine is destroyed while waiting, so an abandoned request cannot hold up those
        // behind it.
        const uint64_t ticket = nextTicket++;
        orderQueue.push_back(ticket);
        engine::ScopeExit leave{[this, ticket] {
            auto it = std::find(orderQueue.begin(), orderQueue.end(), ticket);
            if (it != orderQueue.end()) orderQueue.erase(it);
        }};
        co_await engine::WaitUntilWithinBudget([this, ticket] { return orderQueue.front() == ticket && SlotFree(order); });
    }
    const auto myOrder = static_cast<uint8_t>(order);
    // Runs 1 to 255 and then back to 1. Zero is skipped because a frame with order 0 is never
    // matched to a call. Nothing suspends between the slot check and the store into netCalls, so
    // no other request can take the same number.
    order = order >= 255 ? 1 : order + 1;

    auto call = std::make_shared<NetCall>();
    call->cmd = cmd;
    call->replyPrototype = request.replyPrototype;
    netCalls[myOrder] = call;
    // Until the call is done its slot is not emptied; a call that ends without a reply stays
    // as a mark, so that a late reply for it is recognised and dropped.
    engine::ScopeExit release{[this, call, myOrder] {
        // An answered call counts as free before its coroutine resumes, so a newer request may
        // already sit in this slot. The comparison keeps this one from erasing it.
        if (!call->hasResult)
            call->timedOut = true;
        else if (netCalls[myOrder] == call)
            netCalls[myOrder].reset();
    }};

    auto frame = EncodeRequest(cmd, myOrder, request.hasBody, request.body);
    if (cmd != CmdCode::HeartBeat) {
        TrafficLog::Sent(cmd, myOrder, request.body.size());
        if (request.hasBody && !request.loggedText.empty()) TrafficLog::Line(request.loggedText);
    }
    socketClient->SendMessage(std::move(*frame));

    auto& eng = engine::Engine::Get();
    // Widened before multiplying, so that long time-outs don't overflow 32 bits: 5000 ms becomes
    // 5,000,000 µs.
    const int64_t deadlineUs = eng.UnscaledTimeUs() + static_cast<int64_t>(request.timeoutMs) * 1000;
    // A reply that comes within the frame's work budget (a load waiting for it) is taken at once.
    co_await engine::WaitUntilWithinBudget([&call, &eng, deadlineUs] { return call->hasResult || eng.UnscaledTimeUs() >= deadlineUs; });
    // The result is tested before the clock, so a reply that arrived by the time the deadline is
    // noticed still counts.
    if (!call->hasResult) {
        HandleError(cmd, RESULT_TIMEOUT);
        co_return RawResult{RESULT_TIMEOUT, nullptr};
    }
    if (call->resultCode != RESULT_OK) HandleError(cmd, call->resultCode);
    co_return RawResult{call->resultCode, std::move(call->result)};
}

void NetManager::HandleError(int32_t cmd, int32_t resultCode) {
    if (auto* service = NetService::Instance()) service->HandleError(cmd, resultCode);
}

size_t NetManager::PendingCalls() const {
    return static_cast<size_t>(std::count_if(netCalls.begin(), netCalls.end(), [](const auto& call) {
        return call && !call->hasResult && !call->timedOut;
    }));
}

// ---- receiving ----------------------------------------------------------------------------

void NetManager::OnReceivedMessage(std::span<const uint8_t> bytes) {
    std::string error;
    auto decoded = DecodeReply(bytes, &error);
    if (!decoded) {
        engine::LogError("received frame dropped: {}", error);
        return;
    }
    const ReplyFrame& frame = *decoded;
    if (frame.cmd != CmdCode::HeartBeat)
        TrafficLog::Received(frame.cmd, frame.order, frame.resultCode, bytes.size() - kReplyHeaderSize);

    const NetHandler* handler = FindHandler(frame.cmd);
    if (frame.order != 0) {
        auto& slot = netCalls[frame.order];
        // Both order and command must agree. If order 7 waits for command 100 and a frame brings
        // order 7 with command 200, the call stays pending.
        if (slot && slot->cmd == frame.cmd) {
            if (slot->timedOut) {
                engine::LogWarning("reply of command {} (order {}) came after its request timed out: dropped", frame.cmd, frame.order);
                // The mark has served its purpose once the late reply is seen.
                slot.reset();
            } else if (slot->hasResult) {
                engine::LogWarning("second reply of command {} (order {}): dropped", frame.cmd, frame.order);
            } else {
                Complete(*slot, frame);
            }
        } else if (!handler) {
            // Only logged when no handler exists; with one, an unmatched frame is treated as a
            // push whatever its order number.
            if (slot)
                engine::LogError("reply of command {} (order {}) does not answer the request of that order (command {}): dropped",
                                 frame.cmd, frame.order, slot->cmd);
            else
                engine::LogWarning("reply of command {} (order {}): no request waits for it, dropped", frame.cmd, frame.order);
        }
    }
    // Also reached after a call was completed or a late reply dropped, so a command with a handler
    // is dispatched in those cases too.
    if (handler) Dispatch(*handler, frame);
}

void NetManager::Complete(NetCall& call, const ReplyFrame& frame) {
    call.resultCode = frame.resultCode;
    if (frame.hasBody) {
        // New gives an empty message of the prototype's own type, which is what makes the cast to
        // T in ToResult valid.
        std::unique_ptr<google::protobuf::Message> message(call.replyPrototype->New());
        if (ParseBody(*message, AsText(frame.body))) {
            if (frame.cmd != CmdCode::HeartBeat) TrafficLog::Message(*message);
            call.result = std::move(message);
        } else {
            engine::LogError("reply body of command {} (order {}) is not a {}", frame.cmd, frame.order,
                             call.replyPrototype->GetTypeName());
            // Replaces the server's code, so a reply with code 0 but an unreadable body still
            // reaches the caller as a failure.
            call.resultCode = RESULT_BODY_UNREADABLE;
        }
    }
    // Set last, as the waiting Send takes the code and message once it sees this flag. A reply
    // without body leaves the message null.
    call.hasResult = true;
}

// ---- pushes -------------------------------------------------------------------------------

void NetManager::RegisterHandlers(std::span<const NetHandler> table) {
    for (const NetHandler& handler : table) handlers[handler.cmd] = handler;
}

// The pointer leads into the map. Registering other commands leaves it valid; registering the same
// command overwrites the entry it points to.
const NetHandler* NetManager::FindHandler(int32_t cmd) const {
    auto it = handlers.find(cmd);
    return it == handlers.end() ? nullptr : &it->second;
}

void NetManager::Dispatch(const NetHandler& handler, const ReplyFrame& frame) {
    if (!frame.hasBody) {
        engine::LogError("push of command {} without body: not dispatched", frame.cmd);
        return;
    }
    auto message = handler.newMessage();
    if (!ParseBody(*message, AsText(frame.body))) {
        engine::LogError("push body of command {} is not a {}: not dispatched", frame.cmd, message->GetTypeName());
        return;
    }
    TrafficLog::Message(*message);
    try {
        // The message is destroyed when Dispatch returns, so a handler must copy whatever it wants
        // to keep.
        handler.invoke(*message);
    } catch (...) {
        engine::LogException(std::current_exception(), fmt::format("push handler of command {}", frame.cmd));
    }
}

// Repeats the decoding steps of a real reply on its own local data; bad hexadecimal text, which
// makes the conversion throw, ends as an unreadable body.
NetManager::RawResult NetManager::DecodeForTest(std::string_view hex, const google::protobuf::Message& replyPrototype) {
    std::vector<uint8_t> bytes;
    try {
        bytes = CryptoUtils::HexStrToBytes(hex);
    } catch (const std::exception& e) {
        engine::LogError("test message: {}", e.what());
        return RawResult{RESULT_BODY_UNREADABLE, nullptr};
    }
    std::string error;
    auto frame = DecodeReply(bytes, &error);
    if (!frame) {
        engine::LogError("test message: {}", error);
        return RawResult{RESULT_BODY_UNREADABLE, nullptr};
    }
    TrafficLog::Received(frame->cmd, frame->order, frame->resultCode, bytes.size() - kReplyHeaderSize);
    RawResult raw{frame->resultCode, nullptr};
    if (frame->hasBody) {
        std::unique_ptr<google::protobuf::Message> message(replyPrototype.New());
        if (ParseBody(*message, AsText(frame->body))) {
            raw.data = std::move(message);
        } else {
            engine::LogError("test message: body is not a {}", replyPrototype.GetTypeName());
            raw.resultCode = RESULT_BODY_UNREADABLE;
        }
    }
    return raw;
}

// ---- connection ---------------------------------------------------------------------------

engine::Task<bool> NetManager::ConnectServer(std::string host, int32_t port) {
    errorCount = 0;
    const bool ok = co_await socketClient->ConnectServer(std::move(host), port);
    // Cleared again because a heartbeat check begun earlier may have failed during the wait.
    errorCount = 0;
    if (!ok) co_return false;
    TrafficLog::Line("连接成功");
    connected = true;
    // NetServiceImpl::Reconnect compares this count with its value at the start of a reconnection:
    // 4 then and 5 now means the connection has been made, and a nested call returns false instead
    // of waiting.
    ++connectCount;
    co_return true;
}

// The flag is set only after a successful connect, and the socket may know of a loss first, so
// both must agree.
bool NetManager::Connected() const { return connected && socketClient->Connected(); }

void NetManager::Disconnect() {
    connected = false;
    socketClient->Close();
}

void NetManager::OnDisConnect() {
    TrafficLog::Line("======断开连接========");
    connected = false;
}

// ---- heartbeat ----------------------------------------------------------------------------

void NetManager::HeartBeat() {
    if (!connected) return;
    if (socketClient->Connected()) CheckSocketState().Forget();
}

engine::Task<void> NetManager::CheckSocketState() {
    auto* service = NetService::Instance();
    if (!service) co_return;
    const bool ok = co_await service->HeartBeat();
    if (ok) {
        errorCount = 0;
        co_return;
    }
    // Failures count 1, 2, 3, and the third passes the test. After a pause the count starts at 3,
    // so the first failure makes it 4 and passes at once.
    if (++errorCount > 2) {
        socketClient->OnDisconnected("checkstate");
        // Looked up afresh, since the service may have been replaced or removed while the
        // heartbeat was awaited.
        if (auto* current = NetService::Instance()) current->Reconnect().Forget();
        errorCount = 0;
    }
}

void NetManager::OnApplicationPause(bool pauseState) {
    if (pauseState) return;
    if (!socketClient->Connected()) return;
    // One failed heartbeat after a pause ends the connection at once.
    errorCount = 3;
    CheckSocketState().Forget();
}

}  // namespace game
