// The loopback game server of the run command: answers the heartbeat and, as features are
// built, their commands from the sample account. It knows no game rules.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "tools/localserver/GameServer.h"

namespace {
std::atomic<bool> stop{false};
void OnSignal(int) { stop = true; }

std::vector<uint8_t> HeartbeatBody() {
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    std::string out;
    {
        google::protobuf::io::StringOutputStream stream(&out);
        google::protobuf::io::CodedOutputStream coded(&stream);
        coded.WriteTag(8);
        coded.WriteVarint64(static_cast<uint64_t>(now));
    }
    return std::vector<uint8_t>(out.begin(), out.end());
}
}  // namespace

int main(int argc, char** argv) {
    uint16_t port = 7766;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            long p = std::strtol(argv[++i], nullptr, 10);
            if (p < 0 || p > 65535) {
                std::fprintf(stderr, "localserver: bad port\n");
                return 2;
            }
            port = static_cast<uint16_t>(p);
        } else {
            std::fprintf(stderr, "usage: localserver [--port N]\n");
            return 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        localserver::GameServer server(port);
        server.SetHandler([](localserver::GameServer& s, const localserver::Request& r) {
            if (r.cmd == 0) {
                auto body = HeartbeatBody();
                s.SendReply(r.connection, 0, r.order, 0, true, body);
                return;
            }
            std::fprintf(stderr, "localserver: no answer for command %d\n", r.cmd);
        });
        std::printf("localserver: listening on 127.0.0.1:%u\n", server.Port());
        std::fflush(stdout);
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "localserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
