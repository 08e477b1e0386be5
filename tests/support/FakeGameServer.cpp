/*
 * Answers a client's requests from a script set up by the test. Expect() queues an expectation and
 * its chained calls shape the reply; Handle() then tries, in order, silence, the expectations, the
 * built-in heartbeat and the fallback, and records what is left as unexpected. One mutex guards
 * the script and the records, because requests are handled on the server's thread while the test
 * reads and changes them on its own. Replies are sent with the mutex released.
 */
#include "tests/support/FakeGameServer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

namespace testsupport {

Bytes Serialize(const google::protobuf::MessageLite& message) {
    std::string s = message.SerializeAsString();
    return Bytes(s.begin(), s.end());
}

namespace {
// The heartbeat reply: field 1, the server time in ms (an int64 varint).
Bytes HeartbeatBody(int64_t serverTimeMs) {
    // Written by hand as protobuf wire format. A time of 0 is left out, so the body is then empty.
    std::string out;
    {
        // The inner scope matters: the coded stream hands back its unused buffer when destroyed,
        // and only then does `out` have its final length.
        google::protobuf::io::StringOutputStream stream(&out);
        google::protobuf::io::CodedOutputStream coded(&stream);
        if (serverTimeMs != 0) {
            // Tag 8 is field 1 shifted left by 3, with wire type 0 (varint). A time of 300 gives
            // the bytes 08 AC 02.
            coded.WriteTag(8);
            coded.WriteVarint64(static_cast<uint64_t>(serverTimeMs));
        }
    }
    return Bytes(out.begin(), out.end());
}
}  // namespace

FakeGameServer::Expectation& FakeGameServer::Expectation::WithBody(std::function<bool(const Request&)> m) {
    // The match runs while the mutex is held, so it must not call methods of this class that lock
    // it.
    match = std::move(m);
    return *this;
}
FakeGameServer::Expectation& FakeGameServer::Expectation::Reply(int16_t resultCode, const google::protobuf::MessageLite& message) {
    code = resultCode;
    hasBody = true;
    // Serialized now, so later changes to `message` do not reach the reply.
    body = Serialize(message);
    // A body maker would take precedence over `body`, so the fixed replies drop it and the last
    // reply call wins.
    makeBody = nullptr;
    return *this;
}
FakeGameServer::Expectation& FakeGameServer::Expectation::ReplyBytes(int16_t resultCode, Bytes bytes) {
    code = resultCode;
    hasBody = true;
    body = std::move(bytes);
    makeBody = nullptr;
    return *this;
}
FakeGameServer::Expectation& FakeGameServer::Expectation::ReplyWithoutBody(int16_t resultCode) {
    code = resultCode;
    hasBody = false;
    body.clear();
    makeBody = nullptr;
    return *this;
}
FakeGameServer::Expectation& FakeGameServer::Expectation::ReplyWith(int16_t resultCode,
                                                                    std::function<Bytes(const Request&)> make) {
    code = resultCode;
    hasBody = true;
    makeBody = std::move(make);
    return *this;
}
FakeGameServer::Expectation& FakeGameServer::Expectation::Hold() {
    hold = true;
    return *this;
}
FakeGameServer::Expectation& FakeGameServer::Expectation::NoAnswer() {
    answer = false;
    return *this;
}
FakeGameServer::Expectation& FakeGameServer::Expectation::Times(int count) {
    remaining = count;
    return *this;
}

FakeGameServer::FakeGameServer() : server(std::make_unique<localserver::GameServer>()) {
    server->SetHandler([this](localserver::GameServer& s, const Request& r) { Handle(s, r); });
}

FakeGameServer::~FakeGameServer() {
    // The handler uses `this`, so it is taken off first. The server is then destroyed explicitly
    // because, as the first member, it would otherwise outlive the mutex and lists.
    server->SetHandler(nullptr);
    server.reset();
}

FakeGameServer::Expectation& FakeGameServer::Expect(int32_t cmd) {
    std::lock_guard lock(mutex);
    auto e = std::make_unique<Expectation>();
    e->cmd = cmd;
    expectations.push_back(std::move(e));
    // Each expectation has its own allocation, so the reference survives changes to the deque,
    // until its last use erases it. The chained calls run after the lock is gone, so finish them
    // before the client sends the command.
    return *expectations.back();
}

void FakeGameServer::Fallback(FallbackHandler answer) {
    std::lock_guard lock(mutex);
    fallback = std::move(answer);
}

void FakeGameServer::AnswerHeartbeat(bool on) {
    std::lock_guard lock(mutex);
    heartbeat = on;
}

void FakeGameServer::SetServerTimeMs(int64_t ms) {
    std::lock_guard lock(mutex);
    serverTimeMs = ms;
}

void FakeGameServer::StopAnswering(bool on) {
    std::lock_guard lock(mutex);
    silent = on;
}

void FakeGameServer::Handle(localserver::GameServer& s, const Request& r) {
    std::unique_lock lock(mutex);
    // Recorded before anything else, so Received() and Count() include requests that get no
    // answer.
    received.push_back(r);
    // Silence comes before the script, so no expectation is used up by it.
    if (silent) {
        ++leftUnanswered;
        return;
    }
    for (auto it = expectations.begin(); it != expectations.end(); ++it) {
        Expectation& e = **it;
        if (e.cmd != r.cmd || (e.match && !e.match(r))) continue;
        // Everything needed is copied out first, because the erase below destroys `e`.
        const bool answer = e.answer;
        const bool hold = e.hold;
        const int16_t code = e.code;
        const bool hasBody = e.hasBody;
        // The body maker also runs under the mutex.
        Bytes body = e.makeBody ? e.makeBody(r) : e.body;
        // Times(2) goes from 2 to 1 and stays, then from 1 to 0 and is erased. Times(0) never
        // enters the count and stays for good.
        if (e.remaining > 0 && --e.remaining == 0) expectations.erase(it);
        if (!answer) {
            ++leftUnanswered;
            return;
        }
        if (hold) {
            held.push_back({r, code, hasBody, std::move(body)});
            return;
        }
        lock.unlock();
        s.SendReply(r.connection, r.cmd, r.order, code, hasBody, body);
        return;
    }
    // Reached only when no expectation took the request, so a test can script command 0 itself.
    if (r.cmd == 0 && heartbeat) {
        Bytes body = HeartbeatBody(serverTimeMs);
        lock.unlock();
        s.SendReply(r.connection, 0, r.order, 0, true, body);
        return;
    }
    // Copied under the lock and called without it, so the fallback may use this class's own
    // methods. The lock is taken again before a declined request is recorded.
    if (FallbackHandler answer = fallback) {
        lock.unlock();
        if (answer(s, r)) return;
        lock.lock();
    }
    unexpected.push_back(r);
}

void FakeGameServer::ReleaseHeld() {
    // A request still on its way to a holding expectation would be held after the release and
    // never answered: wait for it (bounded) before releasing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex);
            // An expectation is erased on its last use, so one that is still listed may have a
            // request on its way.
            const bool holdPending = std::any_of(expectations.begin(), expectations.end(),
                                                 [](const auto& e) { return e->hold && e->answer; });
            // The first held reply ends the wait; requests arriving after the swap below stay held
            // until the next release.
            if (!held.empty() || !holdPending) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<Held> list;
    {
        std::lock_guard lock(mutex);
        // Swapped out under the lock so that sending happens without it.
        list.swap(held);
    }
    for (auto& h : list) server->SendReply(h.request.connection, h.request.cmd, h.request.order, h.code, h.hasBody, h.body);
}

void FakeGameServer::Push(int32_t cmd, const google::protobuf::MessageLite& body) {
    server->Push(cmd, Serialize(body));
}

void FakeGameServer::PushBytes(int32_t cmd, Bytes body) { server->Push(cmd, body); }

void FakeGameServer::PushWithoutBody(int32_t cmd) { server->Push(cmd, {}, false); }

void FakeGameServer::SendRaw(Bytes bytes) { server->SendRaw(server->NewestConnection(), std::move(bytes)); }

void FakeGameServer::CloseConnection() { server->CloseConnection(server->NewestConnection()); }

std::vector<Request> FakeGameServer::Received() const {
    std::lock_guard lock(mutex);
    return received;
}

int FakeGameServer::Count(int32_t cmd) const {
    std::lock_guard lock(mutex);
    int n = 0;
    for (auto& r : received) n += r.cmd == cmd;
    return n;
}

std::vector<Request> FakeGameServer::Unexpected() const {
    std::lock_guard lock(mutex);
    return unexpected;
}

size_t FakeGameServer::Unanswered() const {
    std::lock_guard lock(mutex);
    // The three parts do not overlap, and releasing held replies lowers the sum.
    return held.size() + unexpected.size() + leftUnanswered;
}

}  // namespace testsupport
