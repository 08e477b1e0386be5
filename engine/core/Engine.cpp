#include "engine/core/Engine.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

namespace engine {
namespace {
std::atomic<Engine*> current{nullptr};
}

Engine::Engine(EngineOptions options)
    : clock(options.clock ? options.clock : &SystemClock::Instance()),
      queue(std::make_shared<MainThreadQueue>()),
      scheduler(std::make_unique<engine::Scheduler>(*this)),
      mainThread(std::this_thread::get_id()) {
    Engine* expected = nullptr;
    if (!current.compare_exchange_strong(expected, this)) {
        throw std::logic_error("only one engine may live at a time");
    }
    Random::Global().Seed(options.randomSeed ? options.randomSeed
                                             : static_cast<uint64_t>(SystemClock::Instance().MonotonicUs()));
    ServicesChanged();
}

void Engine::ServicesChanged() {
    ++serviceGeneration;
    generationOwner = this;
}

Engine::~Engine() {
    // Forgotten tasks still waiting are destroyed first, while every service they may touch in
    // their clean-up is still here.
    DestroyDetachedTasks();
    hooks.clear();
    // A service is unlisted before it is destroyed, so that what it does on the way out can
    // never find one that is already gone.
    while (!owned.empty()) {
        auto last = std::move(owned.back());
        owned.pop_back();
        auto it = services.find(last.type);
        if (it != services.end() && it->second == last.service.get()) services.erase(it);
        ServicesChanged();
        last.service.reset();
    }
    services.clear();
    ServicesChanged();
    generationOwner = nullptr;
    queue->Close();
    current = nullptr;
}

Engine* Engine::Current() { return current.load(); }

Engine& Engine::Get() {
    Engine* engine = current.load();
    if (!engine) throw std::logic_error("no engine");
    return *engine;
}

void Engine::SetTimeScale(float scale) { timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.0f; }

void Engine::SetWorkBudgetMs(double ms) {
    workBudgetUs = std::isfinite(ms) && ms > 0 ? static_cast<int64_t>(std::llround(ms * 1000.0)) : 0;
}

bool Engine::WorkBudgetSpent() const {
    return workBudgetUs > 0 && clock->MonotonicUs() - frameStartUs >= workBudgetUs;
}

void Engine::RunWithinBudget() {
    if (workBudgetUs <= 0) return;
    while (scheduler->HasWaitsWithinBudget()) {
        const int64_t leftUs = frameStartUs + workBudgetUs - clock->MonotonicUs();
        if (leftUs <= 0) return;
        const bool holding = postedWorkHolds > 0;
        if (holding) queue->Drain();
        if (scheduler->TickWithinBudget()) continue;
        // Nothing was due: what the waits need can only come from another thread.
        if (!holding || !queue->WaitForWork(std::chrono::microseconds(leftUs))) return;
    }
}

void Engine::Step(double dtMs) {
    if (!(dtMs >= 0)) dtMs = 0;
    ++frameCount;
    inFrame = true;
    frameStartUs = clock->MonotonicUs();
    unscaledDtUs = static_cast<int64_t>(std::llround(dtMs * 1000.0));
    // Scaled time keeps the sub-microsecond remainder (in thousandths) so that fractional time
    // scales do not drift.
    int64_t scaledMilli = static_cast<int64_t>(std::llround(static_cast<double>(unscaledDtUs) * timeScale * 1000.0));
    scaledMilli += scaledRemainder;
    scaledDtUs = scaledMilli / 1000;
    scaledRemainder = scaledMilli % 1000;
    unscaledTimeUs += unscaledDtUs;
    scaledTimeUs += scaledDtUs;

    queue->Drain();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Update);
    scheduler->Tick();
    RunWithinBudget();
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Destroy);
    RunPhase(FramePhase::Render);
    inFrame = false;
}

void Engine::RunPhase(FramePhase phase) {
    // Hooks added while the phase runs wait for the next frame; removed ones are skipped.
    const size_t count = hooks.size();
    for (size_t i = 0; i < count && i < hooks.size(); ++i) {
        if (hooks[i].phase != phase || !hooks[i].fn) continue;
        auto fn = hooks[i].fn;
        try {
            fn();
        } catch (...) {
            LogException(std::current_exception(), "frame phase");
        }
    }
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> fn) {
    int id = nextHookId++;
    hooks.push_back({id, phase, std::move(fn)});
    return id;
}

void Engine::RemovePhaseHook(int id) {
    std::erase_if(hooks, [id](const Hook& h) { return h.id == id; });
}

void Post(std::function<void()> fn) {
    if (Engine* engine = Engine::Current()) engine->Post(std::move(fn));
}

}  // namespace engine
