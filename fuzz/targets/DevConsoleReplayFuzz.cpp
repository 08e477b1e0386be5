// Arbitrary replay text: each line is one recorded frame, read back as two kinds of reply and
// then once more past the end, which is no reply. Nothing may crash or throw out.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CmdDebug.pb.h"
#include "engine/core/Engine.h"
#include "game/protocol/Proto.h"
#include "engine/core/Log.h"
#include "game/devconsole/NetworkReproduction.h"
#include "game/net/TrafficLog.h"

namespace {

struct Setup {
    engine::Engine engine;
    Setup() {
        engine::SetLogPrinting(false);
        game::TrafficLog::enableLogInfo = true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    std::vector<std::string> packets;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        packets.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    auto& replay = game::NetworkReproduction::Instance();
    const size_t frames = packets.size();
    replay.SetPackets(packets);
    for (size_t i = 0; i < frames; ++i) (void)replay.GetReproducedPacket<game::Proto::CmdExecuteDebugCmdRspMsg>();
    replay.SetPackets(std::move(packets));
    for (size_t i = 0; i < frames; ++i) (void)replay.GetReproducedPacket<game::Proto::CmdLoadDebugCmdDataRspMsg>();
    if (replay.GetReproducedPacket<game::Proto::CmdPushDebugInfoRspMsg>().resultCode != game::RESULT_TIMEOUT) std::abort();
    return 0;
}
