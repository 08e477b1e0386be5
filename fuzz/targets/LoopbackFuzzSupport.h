#pragma once
// What the push fuzz targets share: message bytes for the loopback server's replies, and a
// bounded run of a task on the engine while the server's thread answers.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"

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

}  // namespace fuzzsupport
