#pragma once
// Repeating timers driven by the frame loop. Each frame every timer accumulates the frame time
// (scaled by the engine's time scale, or unscaled for a realtime timer) and fires once for
// every whole interval it holds, so a long frame fires a timer several times and the remainder
// is kept.
//
// The manager is a scene-object singleton updated with the other components in the frame's
// Update phase. It owns the built-in 10-second tick, the first of its timers; the network
// manager adds its 30-second heartbeat, a realtime timer so that the battle's play speed
// cannot shorten it.

#include <functional>
#include <memory>
#include <vector>

#include "game/core/FEvent.h"
#include "game/core/MonoSingleton.h"

namespace game {

class Timer {
public:
    Timer(float interval, std::function<void()> callback, bool realtime = false)
        : interval(interval), realtime(realtime), callback(std::move(callback)) {}

    // Adds `deltaTime` seconds and fires once per whole interval. A callback that throws is
    // logged; its interval still counts as spent, so it neither fires again at once nor stops
    // the timers after it.
    void Process(float deltaTime);

    const float interval;  // seconds between firings, greater than 0
    const bool realtime;   // counts unscaled frame time
    float ac = 0.0f;       // seconds accumulated since the last firing
    std::function<void()> callback;
};

class TimerManager : public MonoSingleton<TimerManager> {
public:
    // Fired every 10 seconds of scaled frame time.
    FEvent<> sec10TimerEvent;

    // Appends a timer (interval in seconds, greater than 0). A timer cannot be removed. A timer
    // added by a timer's callback is first processed in the next frame.
    void AddTimer(float interval, std::function<void()> action);
    // The same, counting unscaled frame time.
    void AddRealtimeTimer(float interval, std::function<void()> action);

    // One frame of `deltaTime` scaled and `unscaledDeltaTime` unscaled seconds; the
    // component's update calls it.
    void Advance(float deltaTime, float unscaledDeltaTime);
    void Advance(float deltaTime) { Advance(deltaTime, deltaTime); }

    const std::vector<std::unique_ptr<Timer>>& Timers() const { return timers; }

protected:
    // Adds the 10-second tick.
    void Awake() override;
    void Update() override;

private:
    std::vector<std::unique_ptr<Timer>> timers;
};

}  // namespace game
