#include "game/core/TimerManager.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void Timer::Process(float deltaTime) {
    ac += deltaTime;
    while (ac >= interval) {
        try {
            if (callback) callback();
        } catch (...) {
            engine::LogException(std::current_exception(), "timer callback");
        }
        ac -= interval;
    }
}

TimerManager::TimerManager() : hostEngine(&engine::Engine::Get()) {
    hookId = hostEngine->AddPhaseHook(engine::FramePhase::Update, [this] {
        Update(hostEngine->DeltaTime(), hostEngine->UnscaledDeltaTime());
    });
    AddTimer(10, [this] { sec10TimerEvent.Fire(); });
}

TimerManager::~TimerManager() {
    // The engine may be gone already (a test host shuts the engine down before it resets
    // the process).
    if (engine::Engine::Current() == hostEngine) hostEngine->RemovePhaseHook(hookId);
}

namespace {
void CheckInterval(float interval) {
    // A zero, negative or non-finite interval would fire without end in one frame.
    if (!(interval > 0.0f) || !std::isfinite(interval)) throw std::invalid_argument("timer interval must be greater than 0");
}
}  // namespace

void TimerManager::AddTimer(float interval, std::function<void()> action) {
    CheckInterval(interval);
    timers.push_back(std::make_unique<Timer>(interval, std::move(action)));
}

void TimerManager::AddRealtimeTimer(float interval, std::function<void()> action) {
    CheckInterval(interval);
    timers.push_back(std::make_unique<Timer>(interval, std::move(action), true));
}

void TimerManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Timers added by a callback wait for the next frame; the list only grows, so indices
    // stay valid.
    const size_t count = timers.size();
    for (size_t i = 0; i < count; ++i) timers[i]->Process(timers[i]->realtime ? unscaledDeltaTime : deltaTime);
}

}  // namespace game
