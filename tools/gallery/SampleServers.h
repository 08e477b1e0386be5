#pragma once
// The sample account's servers in the process: the game server the gallery's client plays
// against and the version file that lists it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}
namespace localserver {
class GameServer;
class SampleAccount;
}  // namespace localserver

namespace gallery {

// The game server of the sample account on an ephemeral loopback port and the version file
// naming it; the client's version check is pointed at it while this lives.
class SampleServers {
public:
    explicit SampleServers(const std::string& accountFile);
    ~SampleServers();
    SampleServers(const SampleServers&) = delete;
    SampleServers& operator=(const SampleServers&) = delete;

    // Empty when both servers run.
    const std::string& Error() const { return error; }
    // Points the client's version check at these servers again (making them does so at once):
    // for a process that holds the servers of more than one account.
    void Select() const;
    // The account as its file gives it again, every scripted list from its first reply: where
    // a client that starts after another in the same process begins, so that what one client
    // played does not decide what the next one is answered.
    void StartOver();
    // The game server's loopback port (0 when it does not run).
    uint16_t GamePort() const;
    // The log lines of the requests the server refused as wrong in themselves (error 1 or 11,
    // SandboxError::RefusesTheRequest), in order: none when the client asked only what it may.
    std::vector<std::string> RefusedRequests() const;

private:
    // A sandbox of the account as its file gives it, answering on the game server.
    void Answer();

    std::unique_ptr<localserver::SampleAccount> account;
    std::unique_ptr<localserver::GameServer> game;
    std::unique_ptr<httplib::Server> http;
    std::thread httpThread;
    std::string savedLink, link;
    bool savedCheck = false;
    std::string error;
    mutable std::mutex refusedMutex;
    std::vector<std::string> refused;
};

}  // namespace gallery
