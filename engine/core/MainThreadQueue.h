#pragma once
// Work posted from any thread to run on the main thread, at the start of the next frame, in
// arrival order. Holders on other threads keep the queue alive with a shared_ptr; what is
// posted after the engine has gone is dropped.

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
    void Close();
    size_t Pending() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> items;
    bool closed = false;
};

}  // namespace engine
