#pragma once
#include <utility>

namespace engine {

// Runs a function when the scope ends, also on exception or when a coroutine frame is
// destroyed while suspended.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F fn) : fn(std::move(fn)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (active) fn();
    }
    void Dismiss() { active = false; }

private:
    F fn;
    bool active = true;
};

}  // namespace engine
