/*
 * Suspends coroutines until a frame, a time or a predicate lets them go on. Awaiting a FrameWait
 * first tries await_ready, then await_suspend stamps the node and gives it to the scheduler; a
 * later tick resumes the handle, and await_resume turns a cancellation or stored error into an
 * exception. The wait and the scheduler share the node, whose handle is the signal between them:
 * null means there is nothing to resume.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

bool Scheduler::IsDue(WaitNode& node, bool sameFrame) {
    // Cancellation comes before the frame check and the kind, so a cancelled delay ends on its
    // next visit, however far off its due time is.
    if (node.cancelled) return true;
    // A wait begun in frame 7 is not due in Tick until the count reaches 8; the budget pass skips
    // this test.
    if (!sameFrame && engine.FrameCount() <= node.frame) return false;
    switch (node.kind) {
        case WaitNode::Kind::NextFrame:
        case WaitNode::Kind::Continue: return true;
        case WaitNode::Kind::ScaledDelay: return engine.ScaledTimeUs() >= node.dueUs;
        case WaitNode::Kind::UnscaledDelay: return engine.UnscaledTimeUs() >= node.dueUs;
        case WaitNode::Kind::Until:
            try {
                return node.predicate();
            } catch (...) {
                // The error is kept for await_resume, so it surfaces in the waiting coroutine and
                // the other nodes still get their visit.
                node.error = std::current_exception();
                return true;
            }
    }
    return false;
}

void Scheduler::Tick() {
    // The count is fixed before the loop because resumed coroutines may append nodes; those are
    // left for a later pass. Indexing also survives the reallocation an append can cause.
    const size_t count = nodes.size();
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the node alive while the coroutine runs and may destroy its own
        // FrameWait.
        std::shared_ptr<WaitNode> node = nodes[i];
        if (!node->handle) continue;
        if (!IsDue(*node, false)) continue;
        // Cleared before resuming, so the node already counts as spent and cannot be resumed
        // twice.
        auto handle = std::exchange(node->handle, nullptr);
        node->registration.Reset();
        handle.resume();
    }
    std::erase_if(nodes, [](const std::shared_ptr<WaitNode>& n) { return !n->handle; });
}

bool Scheduler::TickWithinBudget() {
    bool resumed = false;
    // A step that waits again lands beyond this count, so each call ends and the caller can check
    // its budget between passes.
    const size_t count = nodes.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<WaitNode> node = nodes[i];
        if (!node->handle || !node->withinBudget) continue;
        if (!IsDue(*node, true)) continue;
        auto handle = std::exchange(node->handle, nullptr);
        node->registration.Reset();
        handle.resume();
        resumed = true;
    }
    std::erase_if(nodes, [](const std::shared_ptr<WaitNode>& n) { return !n->handle; });
    return resumed;
}

bool Scheduler::HasWaitsWithinBudget() const {
    return std::any_of(nodes.begin(), nodes.end(), [](auto& n) { return n->handle && n->withinBudget; });
}

size_t Scheduler::Pending() const {
    return static_cast<size_t>(std::count_if(nodes.begin(), nodes.end(), [](auto& n) { return n->handle != nullptr; }));
}

namespace detail {
Engine& EngineForWait() {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("a frame wait needs a live engine");
    return *engine;
}
void AddToScheduler(std::shared_ptr<WaitNode> node) { EngineForWait().Scheduler().Add(std::move(node)); }
}  // namespace detail

FrameWait::FrameWait(WaitNode::Kind kind, int64_t durationUs, std::function<bool()> predicate, CancelToken token,
                     bool withinBudget)
    : node(std::make_shared<WaitNode>()), token(std::move(token)), durationUs(durationUs) {
    node->kind = kind;
    node->predicate = std::move(predicate);
    node->withinBudget = withinBudget;
}

FrameWait::~FrameWait() {
    // A frame destroyed while waiting: the scheduler drops the node on its next visit.
    if (node) {
        node->handle = nullptr;
        node->registration.Reset();
    }
}

bool FrameWait::await_ready() {
    if (token.IsCancellationRequested()) return true;
    if (node->kind == WaitNode::Kind::Until) {
        if (node->predicate()) return true;
    }
    return false;
}

void FrameWait::await_suspend(std::coroutine_handle<> waiter) {
    Engine& engine = detail::EngineForWait();
    node->frame = engine.FrameCount();
    // The delay counts from suspension, not from the creation of the wait: 250 ms begun at
    // 1,000,000 us is due at 1,250,000.
    if (node->kind == WaitNode::Kind::ScaledDelay) node->dueUs = engine.ScaledTimeUs() + durationUs;
    if (node->kind == WaitNode::Kind::UnscaledDelay) node->dueUs = engine.UnscaledTimeUs() + durationUs;
    node->handle = waiter;
    if (token.CanBeCanceled()) {
        std::weak_ptr<WaitNode> weak = node;
        // Cancelling only sets a flag; the coroutine resumes from the scheduler's visit, not
        // inside the cancelling call. The weak pointer keeps the callback from prolonging the
        // node's life.
        node->registration = token.Register([weak] {
            if (auto n = weak.lock()) n->cancelled = true;
        });
    }
    engine.Scheduler().Add(node);
}

void FrameWait::await_resume() {
    // Cancellation is tested first, so it wins over an error from the predicate.
    if (node->cancelled || token.IsCancellationRequested()) throw OperationCanceled();
    if (node->error) std::rethrow_exception(node->error);
}

FrameWait NextFrame(CancelToken token) { return FrameWait(WaitNode::Kind::NextFrame, 0, {}, std::move(token)); }

FrameWait Delay(int64_t ms, CancelToken token) {
    return FrameWait(WaitNode::Kind::ScaledDelay, ms * 1000, {}, std::move(token));
}

FrameWait DelayRealtime(int64_t ms, CancelToken token) {
    return FrameWait(WaitNode::Kind::UnscaledDelay, ms * 1000, {}, std::move(token));
}

FrameWait WaitUntil(std::function<bool()> predicate, CancelToken token) {
    return FrameWait(WaitNode::Kind::Until, 0, std::move(predicate), std::move(token));
}

FrameWait ContinueWithinBudget(CancelToken token) {
    return FrameWait(WaitNode::Kind::Continue, 0, {}, std::move(token), true);
}

FrameWait WaitUntilWithinBudget(std::function<bool()> predicate, CancelToken token) {
    return FrameWait(WaitNode::Kind::Until, 0, std::move(predicate), std::move(token), true);
}

PostedWorkHold::PostedWorkHold() : engine(Engine::Current()) {
    if (engine) engine->HoldForPostedWork(+1);
}

PostedWorkHold::~PostedWorkHold() {
    // The engine may have gone with the task that held this.
    if (engine && Engine::Current() == engine) engine->HoldForPostedWork(-1);
}

bool SwitchToMainThreadAwaiter::await_ready() const { return detail::EngineForWait().IsMainThread(); }

void SwitchToMainThreadAwaiter::await_suspend(std::coroutine_handle<> waiter) const {
    detail::EngineForWait().Post([waiter] { waiter.resume(); });
}

}  // namespace engine
