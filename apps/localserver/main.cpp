// The loopback game server of the run command: the sample account's answers on the game
// port, and the version file (which lists this server) on the version port, both on
// 127.0.0.1 only. It knows no game rules.
//
//   localserver [--port N] [--version-port N] [--account FILE | --new-account] [--version-file FILE]
//               [--log FILE]
//
// --new-account answers from the new player's sample account (no name, tutorial not done)
// instead of the played one. The server writes one line per answered request (but the
// heartbeat) to stderr, or appends them to the --log file.

#include <atomic>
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

#include "tools/localserver/GameServer.h"
#include "tools/localserver/SampleAccount.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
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
        } else if (arg == "--version-file" && hasValue) {
            versionFile = argv[++i];
        } else if (arg == "--log" && hasValue) {
            logFile = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: localserver [--port N] [--version-port N] [--account FILE | --new-account] "
                         "[--version-file FILE] [--log FILE]\n");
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
        localserver::GameServer server(port);
        server.SetHandler(account->Handler(sink));

        httplib::Server http;
        http.Get("/version2.txt", [&version](const httplib::Request&, httplib::Response& response) {
            response.set_content(version, "application/json");
        });
        if (!http.bind_to_port("127.0.0.1", versionPort)) {
            std::fprintf(stderr, "localserver: the version port %u is taken\n", versionPort);
            return 1;
        }
        std::thread httpThread([&http] { http.listen_after_bind(); });

        std::printf("localserver: listening on 127.0.0.1:%u, version file on 127.0.0.1:%u, account %s\n", server.Port(),
                    versionPort, accountFile.c_str());
        std::fflush(stdout);
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        http.stop();
        httpThread.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "localserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
