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

void TimerManager::Awake() {
    MonoSingleton::Awake();
    AddTimer(10, [this] { sec10TimerEvent.Fire(); });
}

void TimerManager::Update() {
    if (auto* host = engine::Engine::Current()) Advance(host->DeltaTime(), host->UnscaledDeltaTime());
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

void TimerManager::Advance(float deltaTime, float unscaledDeltaTime) {
    // Timers added by a callback wait for the next frame; the list only grows, so indices
    // stay valid.
    const size_t count = timers.size();
    for (size_t i = 0; i < count; ++i) timers[i]->Process(timers[i]->realtime ? unscaledDeltaTime : deltaTime);
}

}  // namespace game
