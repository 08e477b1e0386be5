#pragma once
// A port between subsystems: an abstract class whose one implementation the composition root
// registers at start-up, so that lower layers reach user-interface, network and neighbouring
// feature functions without depending on their classes. Every port declares, beside itself,
// a null implementation (`using Null = ...` in the port) that answers as if nothing were
// loaded; Get() hands it out while nothing is registered, so a call from a composition that
// lacks a module answers "nothing" instead of failing. The start-up audit names every port
// still at its null implementation. Two registrations use the locator without being seams and
// have no null implementation: the platform's publisher SDK and a host's own start-up steps
// (their callers choose the build's local variant when none is registered). Main thread only.

#include <memory>

#include "engine/core/ProcessReset.h"

namespace game {

template <class T>
class Service {
public:
    // The registered implementation, or the port's null implementation. Never null, never
    // throws. The null implementation keeps no state of an account.
    static T& Get() {
        if (_instance) return *_instance;
        static typename T::Null null;
        return null;
    }
    // The registered implementation, or null before registration: for the audit and for a
    // caller that must tell "nothing plugged in" from an answer.
    static T* Instance() { return _instance.get(); }
    // The same, shared: for a wrapper that forwards to the implementation it replaces.
    static std::shared_ptr<T> Shared() { return _instance; }
    static bool IsRegistered() { return _instance != nullptr; }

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
