#pragma once
// Work posted from any thread to run on the main thread, at the start of the next frame, in
// arrival order. Holders on other threads keep the queue alive with a shared_ptr; what is
// posted after the engine has gone is dropped.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> fn);
    // Runs what was queued before the call; work posted meanwhile waits for the next drain.
    // Returns the number of items run.
    size_t Drain();
    // Blocks until something is queued, the queue is closed, or `timeout` has passed. True when
    // something is queued.
    bool WaitForWork(std::chrono::microseconds timeout);
    void Close();
    size_t Pending() const;

private:
    mutable std::mutex mutex;
    std::condition_variable posted;
    std::vector<std::function<void()>> items;
    bool closed = false;
};

}  // namespace engine
