#pragma once
// What the push fuzz targets share: message bytes for the loopback server's replies, a
// bounded run of a task on the engine while the server's thread answers, and the setup of a
// target (tables, a loopback server answering the loads, the stores loaded).

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "game/config/TableSource.h"
#include "game/core/BaseDataManager.h"
#include "game/net/FrameCodec.h"
#include "game/net/NetManager.h"
#include "tools/localserver/GameServer.h"

namespace fuzzsupport {

inline std::vector<uint8_t> Bytes(const google::protobuf::MessageLite& m) {
    const std::string s = m.SerializeAsString();
    return {s.begin(), s.end()};
}

// Steps the engine until the task completes (about five seconds at most); aborts otherwise.
template <class T>
T Run(engine::Engine& engine, engine::Task<T>& task) {
    for (int i = 0; i < 5000 && !task.IsCompleted(); ++i) {
        engine.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!task.IsCompleted()) std::abort();
    return task.Result();
}

// Connects to the loopback server on `port` and runs each manager's load to its end, in order;
// aborts when any of them fails (the target's setup is broken, not its input).
inline void ConnectAndLoad(engine::Engine& engine, uint16_t port, std::initializer_list<game::IDataManager*> managers) {
    auto connecting = game::NetManager::Instance().ConnectServer("127.0.0.1", port);
    if (!Run(engine, connecting)) std::abort();
    for (game::IDataManager* m : managers) {
        auto load = m->LoadData();
        if (!Run(engine, load)) std::abort();
    }
}

// The engine and the loopback server of a push target: log printing off, the tables read from
// the assets and each of `tables` loaded, the server answering each load command of `answers`
// with its body (and nothing else), the client connected and `managers` loaded in order. The
// target registers its handlers after.
struct LoopbackSetup {
    engine::Engine engine;
    localserver::GameServer server;

    template <class Load>
    LoopbackSetup(std::initializer_list<Load> tables, std::map<int32_t, std::vector<uint8_t>> answers,
                  std::initializer_list<game::IDataManager*> managers) {
        engine::SetLogPrinting(false);
        game::SetTableTextSource(game::DirectoryTableSource(GAME_ASSETS_ROOT));
        for (Load load : tables) {
            auto task = load();
            Run(engine, task);
        }
        server.SetHandler([answers = std::move(answers)](localserver::GameServer& s, const localserver::Request& r) {
            const auto answer = answers.find(r.cmd);
            if (answer != answers.end()) s.SendReply(r.connection, r.cmd, r.order, 0, true, answer->second);
        });
        ConnectAndLoad(engine, server.Port(), managers);
    }
};

// Hands the input to the push dispatch as the body of one of `pushes` (chosen by its first
// byte) and runs the frame's handlers. False when there was nothing to deliver.
template <size_t N>
bool DeliverPush(engine::Engine& engine, const uint8_t* data, size_t size, const int32_t (&pushes)[N]) {
    if (size == 0) return false;
    const int32_t cmd = pushes[data[0] % N];
    auto frame = game::EncodeReply({cmd, 0, 0, true, std::vector<uint8_t>(data + 1, data + size)});
    if (!frame) return false;
    game::NetManager::Instance().OnReceivedMessage(*frame);
    engine.Step(0);
    return true;
}

}  // namespace fuzzsupport
