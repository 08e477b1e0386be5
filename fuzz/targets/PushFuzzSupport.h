#pragma once
// What the push fuzz targets share: message bytes for the loopback server's canned replies,
// and running a task to its end on the target's own engine (a bounded wait on real time, as
// the loopback server answers from its own thread).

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
