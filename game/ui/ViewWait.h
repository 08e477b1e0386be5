#pragma once
// A wait of a window's animation that ends with the window: false when `lifetime` (its view's)
// was cancelled before or during the wait, so the sequence stops there.

#include <cstdint>

#include "engine/core/Cancel.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

namespace game {

inline engine::Task<bool> DelayWhileAlive(int64_t ms, engine::CancelToken lifetime) {
    if (lifetime.IsCancellationRequested()) co_return false;
    try {
        co_await engine::Delay(ms, lifetime);
    } catch (const engine::OperationCanceled&) {
        co_return false;
    }
    co_return !lifetime.IsCancellationRequested();
}

}  // namespace game
