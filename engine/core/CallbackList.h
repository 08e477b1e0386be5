#pragma once
// A list of listeners that may be added and removed at any time, also from inside a listener
// while the list fires. A fire calls the listeners that were present when it began, in the
// order they were added, skipping any removed meanwhile; listeners added during a fire are
// first called by the next one. A listener being called stays alive until it returns, even
// when it removes itself or the list is destroyed from inside it.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    ~CallbackList() { Clear(); }

    // Returns the id that removes the listener.
    uint64_t Add(Callback fn) {
        auto entry = std::make_shared<Entry>();
        entry->id = nextId++;
        entry->fn = std::move(fn);
        entries.push_back(entry);
        return entry->id;
    }

    // Unknown or already removed ids are ignored.
    void Remove(uint64_t id) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries.erase(it);
                return;
            }
        }
    }

    void Clear() {
        for (auto& e : entries) e->removed = true;
        entries.clear();
    }

    size_t Count() const { return entries.size(); }

    // A listener that throws is logged; the others still run.
    void Fire(Args... args) {
        if (entries.empty()) return;
        auto snapshot = entries;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            try {
                e->fn(args...);
            } catch (...) {
                LogException(std::current_exception(), "listener");
            }
        }
    }

private:
    struct Entry {
        uint64_t id = 0;
        Callback fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    uint64_t nextId = 1;
};

}  // namespace engine
