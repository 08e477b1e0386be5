// Arbitrary console lines: parsed, matched to suggestions (with a kept argument list, so no
// request is needed) and executed with the console disabled, so that nothing is sent. Nothing
// may crash, throw out or leave a suggestion that does not end with a space.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "CmdDebug.pb.h"
#include "engine/core/Engine.h"
#include "game/protocol/Proto.h"
#include "engine/core/Log.h"
#include "game/devconsole/DebugDataManager.h"
#include "game/devconsole/DebugLogic.h"

namespace {

struct Setup {
    engine::Engine engine;
    Setup() {
        engine::SetLogPrinting(false);
        game::Proto::CmdLoadDebugCmdDataRspMsg msg;
        msg.set_enabled(false);
        const char* names[][3] = {{"give", "g", "1"}, {"gold", "gd", "0"}, {"Heal", "h", "0"}, {"g", "x", "1"}};
        for (auto& n : names) {
            auto* c = msg.add_commands();
            c->set_command(n[0]);
            c->set_shortcommand(n[1]);
            c->set_syntax("物品 数量");
            c->set_contenttype(std::atoi(n[2]));
        }
        auto& data = game::DebugDataManager::Instance();
        data.ApplyCmdData(msg);
        game::DebugDataManager::ContentList items(3);
        items[0].set_id("5001");
        items[0].set_description("木剑");
        items[1].set_id("");
        items[1].set_description("");
        items[2].set_id("50 01");
        items[2].set_description("5星石");
        data.StoreContentData(1, items);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    const std::string line(reinterpret_cast<const char*>(data), size);
    auto& logic = game::DebugLogic::Instance();
    logic.ParseCommand(line);
    auto match = logic.GetMatchCommands(line);
    if (!match.IsCompleted()) std::abort();  // the argument list is kept: no wait
    for (const auto& option : match.Result())
        if (option.command.empty() || option.command.back() != ' ') std::abort();
    if (line != game::DebugLogic::VIEW_TOUCH) {  // the viewer is a scene object that stays
        auto run = logic.ExecuteDebugCommand(line);
        if (!run.IsCompleted()) std::abort();
    }
    return 0;
}
