/*
 * Passes closures from other threads to the one that drains: Post appends under the lock, Drain
 * takes the whole list and runs it unlocked, and Close empties the list and turns later posts
 * away.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex);
        if (closed) return;
        items.push_back(std::move(fn));
    }
    posted.notify_one();
}

bool MainThreadQueue::WaitForWork(std::chrono::microseconds timeout) {
    std::unique_lock lock(mutex);
    posted.wait_for(lock, timeout, [this] { return closed || !items.empty(); });
    return !items.empty();
}

size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // Running the batch outside the lock lets an item call Post without deadlocking on the
        // non-recursive mutex.
        batch.swap(items);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (...) {
            LogException(std::current_exception(), "posted work");
        }
    }
    return batch.size();
}

void MainThreadQueue::Close() {
    {
        std::lock_guard lock(mutex);
        closed = true;
        items.clear();
    }
    posted.notify_all();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex);
    return items.size();
}

}  // namespace engine
