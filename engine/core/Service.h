#pragma once
// Engine services that modules attach on first use: Service<T>(engine) finds the live T or
// attaches a new one built as T(engine).

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

template <class T>
T& Service(Engine& engine) {
    if (T* found = engine.Find<T>()) return *found;
    return engine.Attach<T>(std::make_unique<T>(engine));
}

}  // namespace engine
