#pragma once
// The integration tests' game server: the local server's frame protocol, scripted per test.
// It listens on 127.0.0.1 on an ephemeral port. Requests are answered by the first waiting
// expectation for their command; a request nobody expected is recorded and left unanswered.
// The heartbeat (command 0) is answered with the current server time unless turned off.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "tools/localserver/GameServer.h"

namespace testsupport {

using localserver::Request;
using Bytes = std::vector<uint8_t>;

class FakeGameServer {
public:
    class Expectation {
    public:
        // Only requests for which `match` holds take this expectation.
        Expectation& WithBody(std::function<bool(const Request&)> match);
        Expectation& Reply(int16_t resultCode, const google::protobuf::MessageLite& body);
        Expectation& ReplyBytes(int16_t resultCode, Bytes body);
        Expectation& ReplyWithoutBody(int16_t resultCode);
        // The body made from each request (on the server's thread).
        Expectation& ReplyWith(int16_t resultCode, std::function<Bytes(const Request&)> makeBody);
        // The reply waits until ReleaseHeld().
        Expectation& Hold();
        // Never answered (the client times out).
        Expectation& NoAnswer();
        // Answers this many requests (default 1); 0: every request from now on.
        Expectation& Times(int count);

    private:
        friend class FakeGameServer;
        int32_t cmd = 0;
        std::function<bool(const Request&)> match;
        int16_t code = 0;
        bool hasBody = true;
        Bytes body;
        std::function<Bytes(const Request&)> makeBody;
        bool hold = false;
        bool answer = true;
        int remaining = 1;
    };

    FakeGameServer();
    ~FakeGameServer();

    uint16_t Port() const { return server->Port(); }
    localserver::GameServer& Server() { return *server; }

    Expectation& Expect(int32_t cmd);

    // Answers what no expectation takes (on the server's thread); returns whether it did. A
    // request it declines is recorded as unexpected and left unanswered.
    using FallbackHandler = std::function<bool(localserver::GameServer&, const Request&)>;
    void Fallback(FallbackHandler answer);

    void AnswerHeartbeat(bool on);
    void SetServerTimeMs(int64_t ms);
    // Every request goes unanswered while on (heartbeats included).
    void StopAnswering(bool on);
    // Sends every held reply now, in the order they were held.
    void ReleaseHeld();

    void Push(int32_t cmd, const google::protobuf::MessageLite& body);
    void PushBytes(int32_t cmd, Bytes body);
    void PushWithoutBody(int32_t cmd);
    void SendRaw(Bytes bytes);
    void SetWriteChunk(size_t bytes) { server->SetWriteChunk(bytes); }
    void CloseConnection();

    std::vector<Request> Received() const;
    int Count(int32_t cmd) const;
    std::vector<Request> Unexpected() const;
    // Requests taken and not answered: held (until released), never to be answered, left
    // unanswered while silent, and unexpected ones. Every other request has had its reply sent.
    size_t Unanswered() const;
    size_t OpenConnections() const { return server->OpenConnections(); }
    size_t AcceptedConnections() const { return server->AcceptedConnections(); }

private:
    void Handle(localserver::GameServer& s, const Request& r);

    std::unique_ptr<localserver::GameServer> server;
    mutable std::mutex mutex;
    std::deque<std::unique_ptr<Expectation>> expectations;
    std::vector<Request> received;
    std::vector<Request> unexpected;
    struct Held {
        Request request;
        int16_t code;
        bool hasBody;
        Bytes body;
    };
    std::vector<Held> held;
    bool heartbeat = true;
    bool silent = false;
    size_t leftUnanswered = 0;  // by NoAnswer or while silent
    FallbackHandler fallback;
    int64_t serverTimeMs = 1767225600000;
};

// The body of a message, for comparing a request with what a test expects.
Bytes Serialize(const google::protobuf::MessageLite& message);

}  // namespace testsupport
