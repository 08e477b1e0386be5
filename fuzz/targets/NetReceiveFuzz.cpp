// Arbitrary server bytes through the receive path: cut into frames and handed to the network
// manager, whose pushes reach the server-text handler. Nothing may crash or throw out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/MessageService.h"
#include "game/net/FrameSplitter.h"
#include "game/net/NetManager.h"
#include "game/net/SystemHandler.h"

namespace {

// Takes the place of a user interface: the show calls do nothing, and the texts it returns need no
// text table. One GetText hands back placeholders, the other joins its arguments, so the bytes of
// each one are still read.
class QuietMessages : public game::MessageService {
public:
    void ShowMessage(const std::string&) override {}
    void ShowWndMessage(const std::string&) override {}
    void ShowConfirm(const std::string&, const std::string&, Action, Action) override {}
    void ShowError(int32_t) override {}
    std::string GetText(int32_t) override { return "{0}{1}{2}"; }
    std::string GetText(int32_t, const std::vector<std::string>& args) override {
        std::string text;
        for (auto& a : args) text += a;
        return text;
    }
    void ShowInfoMessage(const std::string&, const std::string&, Action) override {}
    void ShowLongMessage(const std::string&, const std::string&, Action) override {}
};

// Built once per process. The engine is a member, so it exists before the constructor body
// registers the message service and the handler.
struct Setup {
    engine::Engine engine;
    Setup() {
        engine::SetLogPrinting(false);
        game::MessageService::Register(std::make_shared<QuietMessages>());
        game::NetManager::Instance().RegisterHandler<game::SystemHandler>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    // A fresh splitter for each input keeps an unfinished frame from running into the next one;
    // the network manager is shared and keeps its state.
    game::FrameSplitter splitter;
    for (auto& frame : splitter.Append({data, size})) game::NetManager::Instance().OnReceivedMessage(frame);
    setup.engine.Step(0);
    return 0;
}
