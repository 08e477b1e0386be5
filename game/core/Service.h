#pragma once
// The service locator: an abstract service class whose one implementation is registered at
// start-up, so that lower layers reach user-interface and network functions without
// depending on their classes. Main thread only.

#include <memory>

#include "engine/core/ProcessReset.h"

namespace game {

template <class T>
class Service {
public:
    // The registered implementation, or null before registration.
    static T* Instance() { return _instance.get(); }
    // The same, shared: for a wrapper that forwards to the implementation it replaces.
    static std::shared_ptr<T> Shared() { return _instance; }

    // Makes `service` the instance; a second registration replaces the first.
    static void Register(std::shared_ptr<T> service) {
        if (!resetId) resetId = engine::RegisterProcessReset([] { Reset(); });
        _instance = std::move(service);
    }

private:
    static void Reset() {
        engine::UnregisterProcessReset(resetId);
        resetId = 0;
        _instance.reset();
    }
    static inline std::shared_ptr<T> _instance;
    static inline int resetId = 0;
};

}  // namespace game
