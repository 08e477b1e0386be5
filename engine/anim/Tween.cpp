/*
 * Runs a tween's clock and its life cycle. AdvanceRoot adds frame time to elapsedUs and passes the
 * sum to Goto, which turns an absolute time into a loop and a position and has ApplyAt show it.
 * Finish marks completion and End makes the tween Dead, a state it does not leave. Callbacks may
 * kill the tween, so the state is tested again after the steps that can run them.
 */
#include "engine/anim/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

Tween::Tween() = default;
Tween::~Tween() = default;

TweenPtr Tween::SetEase(Ease value, float overshootValue) {
    ease = value;
    overshoot = overshootValue;
    // Progress prefers a custom curve over the named ease, so an old one has to go for the new
    // ease to count.
    customEase = nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetEase(EaseFunction fn) {
    // An empty function brings back the named ease, which is left as it was.
    customEase = std::move(fn);
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    if (started || parent) {
        LogWarning("tween: the delay of a tween that has started or sits in a sequence cannot change");
    } else {
        delayUs = SecondsToUs(seconds);
    }
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int count, LoopType type) {
    if (parent) {
        LogWarning("tween: loops of a tween inside a sequence cannot change");
    } else {
        loops = count == 0 ? 1 : count;
        loopType = type;
    }
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool value) {
    relative = value;
    return shared_from_this();
}

TweenPtr Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale = ignore;
    return shared_from_this();
}

TweenPtr Tween::LinkTo(CancelToken token) {
    link = std::move(token);
    // Held weakly, so the callback registered with the token does not keep the tween alive.
    std::weak_ptr<Tween> weak = weak_from_this();
    linkRegistration = link.Register([weak] {
        if (auto self = weak.lock()) self->End(true);
    });
    return shared_from_this();
}

TweenPtr Tween::OnStart(std::function<void()> fn) {
    onStart = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnUpdate(std::function<void()> fn) {
    onUpdate = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnComplete(std::function<void()> fn) {
    onComplete = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnKill(std::function<void()> fn) {
    onKill = std::move(fn);
    return shared_from_this();
}

float Tween::Duration(bool includeLoops) const {
    if (includeLoops && Endless()) return std::numeric_limits<float>::infinity();
    int64_t us = includeLoops ? durationUs * LoopCount() : durationUs;
    return UsToSeconds(us);
}

void Tween::Kill(bool complete) {
    if (state == State::Dead) return;
    if (parent) {
        LogWarning("tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    if (!complete) {
        End(true);
        return;
    }
    // A step is still on the stack here; completing now would enter Goto a second time from inside
    // itself.
    if (busy > 0) {
        pendingComplete = true;  // finished by AdvanceRoot once the current step returns
        return;
    }
    CompleteNow();
}

void Tween::InvokeCallback(std::function<void()>& fn) {
    if (!fn) return;
    // Moved out while it runs, so that it may replace itself without destroying its own
    // closure; put back unless it did.
    auto running = std::move(fn);
    fn = nullptr;
    try {
        running();
    } catch (...) {
        LogException(std::current_exception(), "tween callback");
    }
    // A dead tween does not get its callback back, so the closure and its captures go when this
    // returns.
    if (!fn && state != State::Dead) fn = std::move(running);
}

bool Tween::LinkLost() {
    if (!link.IsCancellationRequested()) return false;
    End(true);
    return true;
}

// A custom curve that throws is logged and that step runs linearly: 250000 of 500000 us gives 0.5.
float Tween::Progress(int64_t rawUs) const {
    if (durationUs <= 0) return 1.0f;
    if (customEase) {
        try {
            return customEase(UsToSeconds(rawUs), UsToSeconds(durationUs));
        } catch (...) {
            LogException(std::current_exception(), "custom ease");
            return static_cast<float>(static_cast<double>(rawUs) / static_cast<double>(durationUs));
        }
    }
    return EaseValue(ease, static_cast<float>(static_cast<double>(rawUs) / static_cast<double>(durationUs)), overshoot);
}

// For example, a 200000 us delay and three loops of 500000 us make 1700000.
int64_t Tween::TotalUs() const {
    if (Endless()) return -1;
    return delayUs + durationUs * LoopCount();
}

void Tween::Rewind() {
    if (started && state != State::Dead) ApplyAt(0, 0);
}

void Tween::ReleaseTarget() {
    onStart = onUpdate = onComplete = onKill = nullptr;
    customEase = nullptr;
    linkRegistration.Reset();
}

// Takes time from the tween's creation, delay included, not a step, so a sequence can move it
// either way.
void Tween::Goto(int64_t timeUs) {
    if (state == State::Dead || LinkLost()) return;
    if (timeUs < delayUs) {
        // Only a sequence moving backwards brings a started tween back into its delay.
        if (!started) return;
        cycle = 0;
        ApplyAt(0, 0);
    } else {
        if (!started) {
            started = true;
            state = State::Playing;
            Startup();
            // Startup or onStart may have ended the tween; stopping here keeps ApplyAt off its
            // target.
            if (state == State::Dead) return;
            InvokeCallback(onStart);
            if (state == State::Dead) return;
        }
        const int64_t t = timeUs - delayUs;
        int64_t pos = 0;
        // A zero-length loop cannot be divided by, so every loop counts as played at once, and
        // Progress reports 1 for it.
        if (durationUs <= 0) {
            cycle = LoopCount() - 1;
            completedLoops = LoopCount();
        } else if (!Endless() && t >= durationUs * LoopCount()) {
            cycle = LoopCount() - 1;
            pos = durationUs;
            completedLoops = LoopCount();
        } else {
            // With three loops of 500000 us, t = 1200000 gives cycle 2, pos 200000 and two
            // completed loops. At t = 1000000 the division gives cycle 2, pos 0, which becomes
            // cycle 1, pos 500000, again with two completed loops.
            cycle = t / durationUs;
            pos = t % durationUs;
            if (pos == 0 && cycle > 0) {
                // Exactly at a turn: the loop that just ended shows its end.
                --cycle;
                pos = durationUs;
            }
            completedLoops = pos == durationUs ? cycle + 1 : cycle;
        }
        ApplyAt(cycle, pos);
    }
    if (state == State::Dead) return;
    InvokeCallback(onUpdate);
}

void Tween::AdvanceRoot(int64_t deltaUs) {
    if (state == State::Dead || LinkLost()) return;
    elapsedUs += deltaUs;
    // While busy is above 0, Kill(true) from a callback only sets pendingComplete, which is picked
    // up below.
    ++busy;
    Goto(elapsedUs);
    --busy;
    if (state == State::Dead) return;
    if (pendingComplete) {
        pendingComplete = false;
        CompleteNow();
        return;
    }
    const int64_t total = TotalUs();
    // Before the delay has passed started is false, and an endless tween's total is -1, so neither
    // finishes here.
    if (started && total >= 0 && elapsedUs >= total) Finish();
}

void Tween::CompleteNow() {
    ++busy;
    if (!Endless()) {
        elapsedUs = TotalUs();
        Goto(elapsedUs);
    } else {
        // Starts a tween still in its delay, so that Startup has read its start values before the
        // end of the loop is shown.
        if (!started) Goto(delayUs);
        if (state != State::Dead) {
            ApplyAt(cycle, durationUs);
            if (state != State::Dead) InvokeCallback(onUpdate);
        }
    }
    --busy;
    pendingComplete = false;
    if (state != State::Dead) Finish();
}

void Tween::Finish() {
    // Set first, so onComplete already sees IsComplete() as true. If that callback kills the
    // tween, the End below returns at once and onKill still runs just once.
    completed = true;
    InvokeCallback(onComplete);
    End(true);
}

// Does not call End: the tween stays alive, so its sequence can still rewind it and play it again.
void Tween::ReachedEndInSequence() {
    completed = true;
    InvokeCallback(onComplete);
    completion.TrySetResult();
}

void Tween::End(bool notify) {
    if (state == State::Dead) return;
    // Marked Dead before anything else runs, so a Kill from OnEnded or onKill returns at once.
    // Without notify, onKill is not called and the completion task is left unfinished.
    state = State::Dead;
    linkRegistration.Reset();
    OnEnded(notify);
    if (!notify) return;
    InvokeCallback(onKill);
    completion.TrySetResult();
}

}  // namespace engine
