#pragma once

#include <utility>

#include "engine/core/Task.h"
#include "game/core/FEvent.h"

namespace game {

// A data manager that reloads when the server's game day changes. OnDayChange refreshes and
// answers whether the refresh succeeded; the day-change service asks a handler again at each
// later check until it has.
class IDayChangeHandler {
public:
    virtual ~IDayChangeHandler() = default;
    virtual engine::Task<bool> OnDayChange() = 0;
};

// The usual day refresh: the manager's load, then its change event, which fires only when the
// load succeeded (a failed load keeps yesterday's data, and nothing redraws as if it were new).
inline engine::Task<bool> ReloadThenFire(engine::Task<bool> load, FEvent<>& changed) {
    if (!co_await std::move(load)) co_return false;
    changed.Fire();
    co_return true;
}

}  // namespace game
