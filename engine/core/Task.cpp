/*
 * Records forgotten coroutines by frame address so that those still suspended can be destroyed at
 * shutdown. Task::Forget adds a frame, its final suspend removes it, and DestroyDetachedTasks
 * takes whatever is left. The set says which frames are live; the vector gives only their order
 * and may hold stale addresses.
 */
#include "engine/core/Task.h"

#include <unordered_set>
#include <vector>

#include "engine/core/Cancel.h"
#include "engine/core/Log.h"

namespace engine {
namespace detail {
namespace {
// Insertion order matters for shutdown (oldest first), and removal must be cheap.
struct DetachedSet {
    std::unordered_set<void*> live;
    std::vector<void*> order;
};
DetachedSet& Detached() {
    static DetachedSet set;
    return set;
}
}  // namespace

void RegisterDetached(std::coroutine_handle<> handle) {
    auto& set = Detached();
    set.live.insert(handle.address());
    set.order.push_back(handle.address());
}

void UnregisterDetached(std::coroutine_handle<> handle) {
    auto& set = Detached();
    set.live.erase(handle.address());
    // Stale entries are swept in bulk, which keeps removal cheap: with 20 live tasks the sweep
    // comes at 81 entries.
    if (set.order.size() > 64 && set.order.size() > 4 * set.live.size()) {
        std::erase_if(set.order, [&](void* p) { return !set.live.contains(p); });
    }
}

void ReportDetachedFailure(std::exception_ptr error) {
    if (IsCancellation(error)) {
        LogDebug("forgotten task cancelled");
        return;
    }
    LogException(error, "forgotten task");
}

bool IsCancellationError(std::exception_ptr error) { return IsCancellation(error); }

}  // namespace detail

void DestroyDetachedTasks() {
    auto& set = detail::Detached();
    // Destroying one frame can finish or destroy others; take them one at a time.
    while (!set.live.empty()) {
        std::vector<void*> order;
        // Tasks forgotten by destructors during this round go into a fresh list for the next.
        order.swap(set.order);
        if (order.empty()) order.assign(set.live.begin(), set.live.end());
        for (void* address : order) {
            // Skips frames that ended earlier in the round, and takes the address out before
            // destroying it.
            if (!set.live.erase(address)) continue;
            std::coroutine_handle<>::from_address(address).destroy();
        }
    }
    set.order.clear();
}

size_t DetachedTaskCount() { return detail::Detached().live.size(); }

}  // namespace engine
