// The loopback game server of the run command: the sandbox (tools/localserver/Sandbox.h) over
// a sample account on the game port, and the version file (which lists this server) on the
// version port, both on 127.0.0.1 only.
//
//   localserver [--port N] [--version-port N] [--account FILE | --new-account | --large]
//               [--version-file FILE] [--log FILE] [--seed N] [--state FILE [--reset]]
//
// --new-account answers from the new player's sample account (no name, tutorial not done)
// instead of the played one; --large from the large account the build makes (hundreds of
// heroes, thousands of pieces, a full mailbox, friend list and chat), whose heroes and
// equipment are in tables of its own: the client reads them with --assets-overlay and the
// folder this server names when it starts. --seed seeds the draws, boards and refills (1 unless given), so a
// run repeats. --state keeps the account's state in FILE between runs: the server goes on from
// the state FILE holds (else from the account file, whose state it writes there at once) and
// writes FILE again after every request that changed the state, so a server stopped in any way,
// killed too, loses nothing; --reset starts from the account file again. A FILE that cannot be
// read is set aside as FILE.unreadable. Without --state nothing is written, and the sample files
// stay as shipped. Port 0 takes a free port; the line
// the server prints when it listens names the ports. The server writes one line per answered
// request (but the heartbeat) to stderr, or appends them to the --log file.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tools/localserver/GameServer.h"
#include "tools/localserver/SampleAccount.h"
#include "tools/localserver/Sandbox.h"
#include "tools/localserver/SeedText.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif
#ifndef GAME_LARGE_DIR
#define GAME_LARGE_DIR "large"
#endif

namespace {
std::atomic<bool> stop{false};
void OnSignal(int) { stop = true; }

bool ParsePort(const char* text, uint16_t& out) {
    char* end = nullptr;
    const long p = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || p < 0 || p > 65535) return false;
    out = static_cast<uint16_t>(p);
    return true;
}

using localserver::ParseSeed;

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    uint16_t port = 7766;
    uint16_t versionPort = 7780;
    std::string accountFile = std::string(GAME_ASSETS_DIR) + "/LocalServer/account.json";
    std::string versionFile = std::string(GAME_ASSETS_DIR) + "/LocalServer/version2.txt";
    std::string logFile;
    std::string stateFile;
    bool reset = false;
    uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue && ParsePort(argv[i + 1], port)) {
            ++i;
        } else if (arg == "--version-port" && hasValue && ParsePort(argv[i + 1], versionPort)) {
            ++i;
        } else if (arg == "--account" && hasValue) {
            accountFile = argv[++i];
        } else if (arg == "--new-account") {
            accountFile = std::string(GAME_ASSETS_DIR) + "/LocalServer/newaccount.json";
        } else if (arg == "--large") {
            accountFile = std::string(GAME_LARGE_DIR) + "/LocalServer/account.json";
        } else if (arg == "--version-file" && hasValue) {
            versionFile = argv[++i];
        } else if (arg == "--log" && hasValue) {
            logFile = argv[++i];
        } else if (arg == "--state" && hasValue) {
            stateFile = argv[++i];
        } else if (arg == "--reset") {
            reset = true;
        } else if (arg == "--seed" && hasValue && ParseSeed(argv[i + 1], seed)) {
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: localserver [--port N] [--version-port N] [--account FILE | --new-account | --large] "
                         "[--version-file FILE] [--log FILE] [--seed N] [--state FILE [--reset]]\n");
            return 2;
        }
    }
    std::string error;
    std::optional<localserver::SampleAccount> account = localserver::SampleAccount::Load(accountFile, &error);
    if (!account) {
        std::fprintf(stderr, "localserver: %s\n", error.c_str());
        return 1;
    }
    std::string version;
    if (!ReadFile(versionFile, version)) {
        std::fprintf(stderr, "localserver: cannot read %s\n", versionFile.c_str());
        return 1;
    }

    localserver::SampleAccount::LogSink sink;
    if (!logFile.empty()) {
        auto out = std::make_shared<std::ofstream>(logFile, std::ios::app);
        if (!*out) {
            std::fprintf(stderr, "localserver: cannot write %s\n", logFile.c_str());
            return 1;
        }
        // Lines come from the server's one thread only.
        sink = [out](const std::string& line) { *out << line << std::endl; };
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        localserver::SandboxOptions options;
        options.log = sink;
        options.seed = seed;
        options.stateFile = stateFile;
        std::string started;
        auto sandbox = localserver::Sandbox::StartKept(*account, std::move(options), reset, &started);
        localserver::GameServer server(port);
        server.SetHandler([sandbox](localserver::GameServer& s, const localserver::Request& r) { sandbox->Answer(s, r); });

        // The version file lists this server at the port it took.
        nlohmann::json versionJson = nlohmann::json::parse(version, nullptr, false);
        if (versionJson.is_object() && versionJson.contains("servers") && versionJson["servers"].is_array()) {
            for (auto& entry : versionJson["servers"])
                if (entry.is_object() && entry.value("ip", std::string()) == "127.0.0.1") entry["port"] = server.Port();
            version = versionJson.dump();
        }

        httplib::Server http;
        http.Get("/version2.txt", [&version](const httplib::Request&, httplib::Response& response) {
            response.set_content(version, "application/json");
        });
        int boundVersionPort = versionPort;
        if (versionPort == 0) {
            boundVersionPort = http.bind_to_any_port("127.0.0.1");
            if (boundVersionPort <= 0) {
                std::fprintf(stderr, "localserver: no free port for the version file\n");
                return 1;
            }
        } else if (!http.bind_to_port("127.0.0.1", versionPort)) {
            std::fprintf(stderr, "localserver: the version port %u is taken\n", versionPort);
            return 1;
        }
        std::thread httpThread([&http] { http.listen_after_bind(); });

        std::printf("localserver: listening on 127.0.0.1:%u, version file on 127.0.0.1:%u, account %s\n", server.Port(),
                    static_cast<unsigned>(boundVersionPort), accountFile.c_str());
        if (!stateFile.empty()) std::printf("localserver: %s\n", started.c_str());
        if (!account->AssetsOverlay().empty())
            std::printf("localserver: the account's tables are read over the assets' from %s (client --assets-overlay)\n",
                        account->AssetsOverlay().c_str());
        std::fflush(stdout);
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A stop before the version server's thread has begun to listen is lost (the thread
        // would then wait on its socket for good): the stop waits for it, a moment at most.
        for (int i = 0; i < 200 && !http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        http.stop();
        httpThread.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "localserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
