#pragma once
// Plain singletons: an ordinary object created on its first use and kept for the process.
// Feature logic (BaseLogic) and the data managers are such singletons. Main thread only.
//
// Each instance registers a process reset when it is created, so a test host can return the
// process to its starting state; the next read then creates a fresh object.

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/ProcessReset.h"

namespace game {

template <class T>
class Singleton {
public:
    // The instance, created on first read. After the first read this is a test of one static
    // field. A constructor that throws leaves no instance, and the next read tries again.
    static T& Instance() {
        if (T* existing = _instance) return *existing;
        return Create();
    }
    static bool HasInstance() { return _instance != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static T& Create() {
        // A constructor that reads its own Instance would otherwise recurse without end.
        if (creating) throw std::logic_error(std::string("singleton read during its own construction: ") + typeid(T).name());
        creating = true;
        std::unique_ptr<T> made;
        try {
            made = std::make_unique<T>();
        } catch (...) {
            creating = false;
            throw;
        }
        creating = false;
        _instance = made.release();
        resetId = engine::RegisterProcessReset([] { Destroy(); });
        return *_instance;
    }
    static void Destroy() {
        T* old = _instance;
        _instance = nullptr;
        engine::UnregisterProcessReset(resetId);
        resetId = 0;
        delete old;
    }

    static inline T* _instance = nullptr;
    static inline bool creating = false;
    static inline int resetId = 0;
};

// The base of the feature logic singletons; adds nothing to Singleton.
template <class T>
class BaseLogic : public Singleton<T> {
protected:
    BaseLogic() = default;
    ~BaseLogic() = default;
};

}  // namespace game
