/*
 * Runs two loopback servers inside the process, a game server that answers from a sample account
 * and an HTTP server whose version file names the game server's port, and points the client's
 * version check at that file. The constructor goes step by step and returns early when the account
 * does not load or no port is found. The answers come from a sandbox owned by the request handler,
 * which StartOver exchanges for a new one.
 */
#include "tools/gallery/SampleServers.h"

#include <httplib.h>

#include "game/core/GameConfig.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/SampleAccount.h"
#include "tools/localserver/Sandbox.h"

namespace gallery {

SampleServers::SampleServers(const std::string& accountFile) {
    auto loaded = localserver::SampleAccount::Load(accountFile, &error);
    if (!loaded) return;
    account = std::make_unique<localserver::SampleAccount>(std::move(*loaded));
    game = std::make_unique<localserver::GameServer>();
    Answer();
    http = std::make_unique<httplib::Server>();
    const std::string version = R"({"numVer": 1, "servers": [{"id": 3, "name": "本地服", "ip": "127.0.0.1", "port": )" +
                                std::to_string(game->Port()) + "}]}";
    http->Get("/version2.txt", [version](const httplib::Request&, httplib::Response& response) {
        response.set_content(version, "application/json");
    });
    // Binding comes before the thread starts, so the port is known when the link is put together.
    const int port = http->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        error = "no loopback port for the version file";
        return;
    }
    httpThread = std::thread([this] { http->listen_after_bind(); });
    // Read before Select overwrites both.
    savedLink = game::GameConfig::verlink;
    savedCheck = game::GameConfig::checkVersion;
    link = "http://127.0.0.1:" + std::to_string(port) + "/version2.txt";
    Select();
}

void SampleServers::Select() const {
    if (link.empty()) return;
    game::GameConfig::checkVersion = true;
    game::GameConfig::verlink = link;
}

uint16_t SampleServers::GamePort() const { return game ? game->Port() : 0; }

void SampleServers::Answer() {
    localserver::SandboxOptions options;
    // Other refusals are passed over. The mutex is the one RefusedRequests copies the list under.
    options.onRefused = [this](int32_t, int16_t code, const std::string& line) {
        if (!localserver::SandboxError::RefusesTheRequest(code)) return;
        std::lock_guard lock(refusedMutex);
        refused.push_back(line);
    };
    auto sandbox = std::make_shared<localserver::Sandbox>(*account, std::move(options));
    // The handler shares ownership of the sandbox, which therefore outlives this call.
    game->SetHandler([sandbox](localserver::GameServer& server, const localserver::Request& request) { sandbox->Answer(server, request); });
}

void SampleServers::StartOver() {
    if (game && account) Answer();
}

std::vector<std::string> SampleServers::RefusedRequests() const {
    std::lock_guard lock(refusedMutex);
    return refused;
}

SampleServers::~SampleServers() {
    if (http) {
        // stop makes listen_after_bind return; without it the join would wait forever.
        http->stop();
        if (httpThread.joinable()) httpThread.join();
        game::GameConfig::verlink = savedLink;
        game::GameConfig::checkVersion = savedCheck;
    }
}

}  // namespace gallery
