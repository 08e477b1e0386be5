#pragma once
// What the console's tests share: the network fixture connected to the scripted server, the
// sample tables (the story table among them), the window root, the console window registered,
// a recording story player, and builders of the server's console messages.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "CmdDebug.pb.h"
#include "game/config/PropPlot.h"
#include "game/devconsole/DebugDataManager.h"
#include "game/devconsole/DebugLogic.h"
#include "game/devconsole/DevConsoleRegister.h"
#include "game/devconsole/StoryPlayerPort.h"
#include "game/devconsole/UIDebug.h"
#include "game/ui/UIManager.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/support/TableTexts.h"

namespace consoletest {

using game::Proto::CmdExecuteDebugCmdRspMsg;
using game::Proto::CmdLoadDebugCmdDataRspMsg;
using game::Proto::CmdLoadDebugContentDataRspMsg;

// A story of the sample story table.
inline constexpr int32_t kSampleStory = 10001;

class RecordingStoryPlayer : public game::StoryPlayerPort {
public:
    std::vector<std::tuple<int32_t, int32_t, int32_t>> started;  // mode, parameter, story

    static std::shared_ptr<RecordingStoryPlayer> Install() {
        auto player = std::make_shared<RecordingStoryPlayer>();
        Register(player);
        return player;
    }
    void StartPlot(int32_t plotMode, int32_t plotParam, int32_t plotId) override {
        started.emplace_back(plotMode, plotParam, plotId);
    }
};

struct Cmd {
    std::string command, shortCommand, syntax, description;
    int32_t contentType = 0;
};

inline CmdLoadDebugCmdDataRspMsg CommandList(bool enabled, std::initializer_list<Cmd> commands) {
    CmdLoadDebugCmdDataRspMsg msg;
    msg.set_enabled(enabled);
    for (const Cmd& c : commands) {
        auto* data = msg.add_commands();
        data->set_command(c.command);
        data->set_shortcommand(c.shortCommand);
        data->set_syntax(c.syntax);
        data->set_description(c.description);
        data->set_contenttype(c.contentType);
    }
    return msg;
}

// give (g, with the item list as its argument list), gold (gd) and Heal (h).
inline CmdLoadDebugCmdDataRspMsg SampleCommands(bool enabled = true) {
    return CommandList(enabled, {{"give", "g", "物品 数量", "给予物品", game::DebugContentType::TYPE_ITEM},
                                 {"gold", "gd", "数量", "金币", 0},
                                 {"Heal", "h", "", "回复", 0}});
}

inline CmdLoadDebugContentDataRspMsg Items(std::initializer_list<std::pair<std::string, std::string>> entries) {
    CmdLoadDebugContentDataRspMsg msg;
    for (const auto& [id, description] : entries) {
        auto* e = msg.add_contents();
        e->set_id(id);
        e->set_description(description);
    }
    return msg;
}

inline CmdExecuteDebugCmdRspMsg Answer(const std::string& message, int32_t result = 0) {
    CmdExecuteDebugCmdRspMsg msg;
    msg.set_result(result);
    msg.set_message(message);
    return msg;
}

class ConsoleTest : public nettest::NetTest {
protected:
    ConsoleTest() { texts.UseSampleTables(); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Connect());
        auto plots = game::PropPlot::Load();
        ASSERT_TRUE(Finish(plots));
        plots.Result();
        auto root = game::UIManager::Instance().InitUIRoot();
        ASSERT_TRUE(Finish(root));
        root.Result();
        game::DevConsoleRegister::RegisterDebugWindow();
    }

    static game::DebugDataManager& data() { return game::DebugDataManager::Instance(); }
    static game::DebugLogic& logic() { return game::DebugLogic::Instance(); }
    static game::UIManager& windows() { return game::UIManager::Instance(); }

    // The join's load against a scripted reply.
    bool LoadCommands(const CmdLoadDebugCmdDataRspMsg& reply, int16_t code = 0) {
        server.Expect(game::CmdCode::LoadDebugCmdData).Reply(code, reply);
        auto load = data().LoadData();
        return Finish(load) && load.Result();
    }

    // The console lines the server received (command 502), in order.
    std::vector<std::string> SentLines() const {
        std::vector<std::string> lines;
        for (const auto& request : server.Received()) {
            if (request.cmd != game::CmdCode::ExecuteDebugCmd) continue;
            game::Proto::CmdExecuteDebugCmdReqMsg msg;
            msg.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()));
            lines.push_back(msg.command());
        }
        return lines;
    }

    // Runs a line to its end; a line that goes to the server is answered with `answer`.
    void Execute(const std::string& line, const CmdExecuteDebugCmdRspMsg& answer = Answer("ok")) {
        server.Expect(game::CmdCode::ExecuteDebugCmd).WithBody([line](const testsupport::Request& r) {
            // clang-format off
            game::Proto::CmdExecuteDebugCmdReqMsg msg;
            return msg.ParseFromArray(r.body.data(), static_cast<int>(r.body.size())) && msg.command() == line;
        }).Reply(0, answer);
            // clang-format on
        auto run = logic().ExecuteDebugCommand(line);
        ASSERT_TRUE(Finish(run));
        run.Result();
    }

    // Every line the server was sent so far, once a last marker line has arrived: requests on
    // one connection arrive in order, so whatever was not sent before the marker never was.
    std::vector<std::string> LinesSentBeforeMarker() {
        const bool wasEnabled = data().Enabled;
        data().Enabled = true;
        Execute("/marker");
        data().Enabled = wasEnabled;
        auto lines = SentLines();
        EXPECT_FALSE(lines.empty());
        if (!lines.empty()) lines.pop_back();
        return lines;
    }

    testsupport::TableTexts texts;
    std::shared_ptr<RecordingStoryPlayer> stories = RecordingStoryPlayer::Install();
};

}  // namespace consoletest
