#pragma once
// The engine: one per process (tests make their own). It owns the clocks, the time scale,
// the main-thread queue and the task scheduler, and runs one frame per Step in a fixed order:
//
//   posted work → Input → Update → tasks (next-frame, delays, wait-until) → work within the
//   budget → Animation → LateUpdate → Destroy → Render
//
// The work budget (a setting, 0 by default) is how long from the frame's start by the engine's
// monotonic clock the waits made within the budget (Scheduler.h) go on being resumed in the same
// frame; while a PostedWorkHold is alive that includes waiting for, and running, work posted
// from other threads. Whatever the budget leaves waits for the next frame, so the frame is
// still drawn.
//
// The other engine modules (scene, input, animation, renderer) attach themselves as services
// and hook the phases they serve.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"

namespace engine {

class Scheduler;

enum class FramePhase {
    Input,
    Update,
    Animation,
    LateUpdate,
    Destroy,
    Render
};

struct EngineOptions {
    IClock* clock = nullptr;     // null: the system clock
    uint64_t randomSeed = 0;     // 0: seeded from the clock
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine, or null.
    static Engine* Current();
    // The live engine; throws when there is none.
    static Engine& Get();

    // Runs one frame of `dtMs` unscaled milliseconds.
    void Step(double dtMs);

    // Frames begun so far; during the n-th Step it is n.
    uint64_t FrameCount() const { return frameCount; }
    bool InFrame() const { return inFrame; }

    // Milliseconds; 0 or less: none.
    void SetWorkBudgetMs(double ms);
    double WorkBudgetMs() const { return workBudgetUs / 1000.0; }
    // True when a budget is set and this frame has used it up.
    bool WorkBudgetSpent() const;
    // Counted holds of PostedWorkHold.
    void HoldForPostedWork(int delta) { postedWorkHolds += delta; }

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale);

    // This frame's time, scaled and unscaled, in milliseconds and in seconds.
    double DeltaTimeMs() const { return scaledDtUs / 1000.0; }
    double UnscaledDeltaTimeMs() const { return unscaledDtUs / 1000.0; }
    float DeltaTime() const { return static_cast<float>(scaledDtUs / 1e6); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDtUs / 1e6); }
    // Time since the engine started, in microseconds, scaled and unscaled.
    int64_t ScaledTimeUs() const { return scaledTimeUs; }
    int64_t UnscaledTimeUs() const { return unscaledTimeUs; }
    // Seconds since start (unscaled), as the engine's "time since start-up".
    double RealtimeSinceStartup() const { return unscaledTimeUs / 1e6; }

    // Device clock (UTC milliseconds) and monotonic clock.
    int64_t UtcNowMs() const { return clock->UtcNowMs(); }
    int64_t MonotonicUs() const { return clock->MonotonicUs(); }
    IClock& Clock() const { return *clock; }

    // Thread-safe: runs `fn` on the main thread at the start of the next frame.
    void Post(std::function<void()> fn) { queue->Post(std::move(fn)); }
    std::shared_ptr<MainThreadQueue> Queue() const { return queue; }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }

    engine::Scheduler& Scheduler() { return *scheduler; }
    Random& Rand() { return Random::Global(); }

    // Phase hooks run in the order they were added. The id removes the hook.
    int AddPhaseHook(FramePhase phase, std::function<void()> fn);
    void RemovePhaseHook(int id);

    // Services by type: modules attach what they own; detached in reverse order on shutdown.
    template <class T>
    T& Attach(std::unique_ptr<T> service) {
        T& ref = *service;
        services[typeid(T)] = service.get();
        owned.push_back({typeid(T), std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); })});
        ServicesChanged();
        return ref;
    }
    template <class T>
    T* Find() const {
        // Asked for many times a frame (the interface asks for the screen and its systems for
        // each element): the answer is remembered per type until any engine's services change.
        thread_local struct {
            uint64_t generation = 0;
            T* found = nullptr;
        } known;
        if (known.generation == serviceGeneration && generationOwner == this) return known.found;
        auto it = services.find(typeid(T));
        T* found = it == services.end() ? nullptr : static_cast<T*>(it->second);
        if (generationOwner == this) known = {serviceGeneration, found};
        return found;
    }

private:
    // Bumped whenever an engine is made or its services change, so that what Find remembers
    // is never taken from another engine or an earlier set of services; kept per thread, so
    // that a thread that never made an engine nor changed one remembers nothing.
    void ServicesChanged();
    static inline thread_local uint64_t serviceGeneration = 0;
    static inline thread_local const Engine* generationOwner = nullptr;

    void RunPhase(FramePhase phase);
    void RunWithinBudget();

    IClock* clock;
    std::shared_ptr<MainThreadQueue> queue;
    std::unique_ptr<engine::Scheduler> scheduler;
    std::thread::id mainThread;
    uint64_t frameCount = 0;
    bool inFrame = false;
    int64_t frameStartUs = 0;  // monotonic
    int64_t workBudgetUs = 0;
    int postedWorkHolds = 0;
    float timeScale = 1.0f;
    int64_t scaledDtUs = 0, unscaledDtUs = 0;
    int64_t scaledTimeUs = 0, unscaledTimeUs = 0;
    int64_t scaledRemainder = 0;

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks;
    int nextHookId = 1;

    std::unordered_map<std::type_index, void*> services;
    struct Owned {
        std::type_index type;
        std::shared_ptr<void> service;
    };
    std::vector<Owned> owned;
};

// Posts to the live engine's queue (dropped when there is none).
void Post(std::function<void()> fn);

}  // namespace engine
