#pragma once
// The frame-driven waits of tasks: next frame, scaled and unscaled delays, wait-until, and
// cancelled waits. Every wait is one node; the scheduler visits the nodes once per frame in
// the order they were registered and resumes those that are due. A wait registered while the
// scheduler runs is first visited on the next frame.
//
// Waits made within the frame's work budget (ContinueWithinBudget, WaitUntilWithinBudget) are
// visited again after that, within the same frame, for as long as the engine's work budget for
// the frame lasts (Engine::SetWorkBudgetMs); without a budget they wait like the others.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Cancel.h"

namespace engine {

class Engine;

struct WaitNode {
    enum class Kind {
        NextFrame,
        ScaledDelay,
        UnscaledDelay,
        Until,
        Continue
    };
    Kind kind = Kind::NextFrame;
    bool withinBudget = false;  // visited again while the frame's work budget lasts
    int64_t dueUs = 0;
    uint64_t frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    std::coroutine_handle<> handle;  // null once resumed or abandoned
    bool cancelled = false;
    std::exception_ptr error;
    CancelRegistration registration;
};

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine(engine) {}
    void Add(std::shared_ptr<WaitNode> node) { nodes.push_back(std::move(node)); }
    void Tick();
    // One more visit within the frame, of the waits made within the budget only. True when one
    // was resumed.
    bool TickWithinBudget();
    bool HasWaitsWithinBudget() const;
    size_t Pending() const;

private:
    bool IsDue(WaitNode& node, bool sameFrame);
    Engine& engine;
    std::vector<std::shared_ptr<WaitNode>> nodes;
};

namespace detail {
Engine& EngineForWait();
// Hands a node to the live engine's scheduler.
void AddToScheduler(std::shared_ptr<WaitNode> node);
}

// The awaiter behind NextFrame, Delay, DelayRealtime and WaitUntil.
class FrameWait {
public:
    FrameWait(WaitNode::Kind kind, int64_t durationUs, std::function<bool()> predicate, CancelToken token,
              bool withinBudget = false);
    FrameWait(FrameWait&& other) noexcept = default;
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;
    ~FrameWait();

    bool await_ready();
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume();

private:
    std::shared_ptr<WaitNode> node;
    CancelToken token;
    int64_t durationUs = 0;
};

// Resumes on the next frame.
FrameWait NextFrame(CancelToken token = {});
// Resumes after `ms` of scaled game time (the battle's play speed shortens it), never in the
// frame it began.
FrameWait Delay(int64_t ms, CancelToken token = {});
// Resumes after `ms` of unscaled time.
FrameWait DelayRealtime(int64_t ms, CancelToken token = {});
// Resumes in the first frame in which `predicate` holds (tested once per frame); at once when
// it already holds.
FrameWait WaitUntil(std::function<bool()> predicate, CancelToken token = {});

// Resumes later, never inside the call: within this frame while its work budget lasts, else on
// the next frame. For work cut into steps (asset loads), not a wait for what only a later frame
// brings.
FrameWait ContinueWithinBudget(CancelToken token = {});
// WaitUntil whose predicate is also tested again within the frame while its work budget lasts.
FrameWait WaitUntilWithinBudget(std::function<bool()> predicate, CancelToken token = {});

// While one is alive, work within the frame's budget also waits for work posted from other
// threads (a reply on its way) and runs it, until the budget ends. Held by a load whose steps
// wait on other threads; it makes no wait of its own.
class PostedWorkHold {
public:
    PostedWorkHold();
    ~PostedWorkHold();
    PostedWorkHold(const PostedWorkHold&) = delete;
    PostedWorkHold& operator=(const PostedWorkHold&) = delete;

private:
    Engine* engine;
};

// Continues on the main thread: inline when already there, else at the next frame's drain.
struct SwitchToMainThreadAwaiter {
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const noexcept {}
};
inline SwitchToMainThreadAwaiter SwitchToMainThread() { return {}; }

}  // namespace engine
