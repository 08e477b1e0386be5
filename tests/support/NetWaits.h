#pragma once
// Waits for the real client's network work on a headless host, bounded in real time: each one
// fails the test at the caller's line naming what did not come.

#include <source_location>

#include "game/net/NetManager.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/HeadlessHost.h"

namespace testsupport {

// Until the client has every reply the server has sent: no more of its requests wait for a
// reply than the server left unanswered (held, never answered, unexpected). A reply completes
// its call and resumes what awaited it in the same frame, so that has run too.
[[nodiscard]] inline bool UntilReplied(HeadlessHost& host, const FakeGameServer& server, int realMs = 5000,
                                       std::source_location where = std::source_location::current()) {
    auto& net = game::NetManager::Instance();
    return host.RunUntilIo([&] { return net.PendingCalls() <= server.Unanswered(); },
                           "the reply of every request the server answered", realMs, where);
}

// Until no request of the client waits for its reply, against a server that answers every one
// (the local server's sample account).
[[nodiscard]] inline bool UntilAllReplied(HeadlessHost& host, int realMs = 5000,
                                          std::source_location where = std::source_location::current()) {
    auto& net = game::NetManager::Instance();
    return host.RunUntilIo([&] { return net.PendingCalls() == 0; }, "the reply of every request", realMs, where);
}

// Sends the replies the server holds and waits until the client has them (UntilReplied).
[[nodiscard]] inline bool ReleaseHeldAndWait(FakeGameServer& server, HeadlessHost& host, int realMs = 5000,
                                             std::source_location where = std::source_location::current()) {
    server.ReleaseHeld();
    return UntilReplied(host, server, realMs, where);
}

}  // namespace testsupport
