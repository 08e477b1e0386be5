#pragma once
// A tween: something that changes over time and is advanced by the tween manager once per
// frame, in the Animation phase. Value tweens, punches, shakes and sequences are tweens.
//
// Timing. A tween plays from the frame after the one that created it: the first Animation
// phase that advances it is the next frame's, so its delay and duration count from the end
// of the creating frame, as a Delay() started there does. All settings are made in that
// first frame (typically in the statement that creates it). Its start value is read when its
// delay has passed, so a tween queued behind another one in a sequence starts from wherever
// the first one left the target. Time is kept in whole microseconds of the frame's scaled
// time (or unscaled time, see SetIgnoreTimeScale), so a tween ends in the first frame in which
// its time has fully passed.
//
// Ending. A tween ends by completing (its last loop has played: OnComplete, then OnKill) or by
// being killed (Kill(), its link token cancelled: OnKill only). After it has ended no setter
// and no callback of it is called again. Kill may be called from anywhere, also from inside
// its own callbacks or setter; Kill(true) from inside them completes it once the current step
// has returned. Completion() is a task that finishes when the tween ends either way.
//
// Settings return the tween itself, so they chain:
//   Tweens::To(get, set, 1.0f, 0.5f)->SetEase(Ease::OutCubic)->OnComplete(done);

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/AnimTime.h"
#include "engine/anim/Ease.h"
#include "engine/core/Cancel.h"
#include "engine/core/Task.h"
#include "engine/core/TaskCompletionSource.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop plays from the start
    Yoyo,     // every other loop plays backwards
};

class Tween;
class Sequence;
class TweenManager;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // A value tween without an ease of its own takes the manager's default (out-quad unless
    // changed); punches, shakes and sequences run linearly unless given one.
    TweenPtr SetEase(Ease ease, float overshoot = kBackOvershoot);
    // A custom curve: progress from elapsed time and duration in seconds.
    TweenPtr SetEase(EaseFunction ease);
    // Seconds before the tween starts (before its first loop only). Set it before the tween
    // joins a sequence: its place there is fixed when it joins.
    TweenPtr SetDelay(float seconds);
    // `loops` < 0 loops endlessly; 0 counts as 1. Set before the tween joins a sequence, where
    // endless loops play once.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is taken as a change from the start value.
    TweenPtr SetRelative(bool relative = true);
    // Advance by the frame's unscaled time, so the engine's time scale does not change it.
    TweenPtr SetIgnoreTimeScale(bool ignore = true);
    // Ties the tween to a lifetime (its target's): when the token is cancelled the tween is
    // killed at once and never touches the target again. A token that is already cancelled
    // kills it now.
    TweenPtr LinkTo(CancelToken token);

    // Callbacks; each replaces the one set before.
    TweenPtr OnStart(std::function<void()> fn);     // once, when the delay has passed
    TweenPtr OnUpdate(std::function<void()> fn);    // after every step that moved it
    TweenPtr OnComplete(std::function<void()> fn);  // when the last loop has played
    TweenPtr OnKill(std::function<void()> fn);      // when it ends, also after completing

    // Ends the tween; with `complete` it first jumps to its end (the end of the current loop
    // when it loops endlessly) and completes. Ignored on a tween inside a sequence and on one
    // that has ended.
    void Kill(bool complete = false);

    // Finishes when the tween completes or is killed (at once when it has ended). With a
    // token the wait ends early with OperationCanceled.
    Task<void> Completion(CancelToken token = {}) const { return completion.GetTask(std::move(token)); }

    bool IsActive() const { return state != State::Dead; }
    bool IsComplete() const { return completed; }
    bool IsNested() const { return parent != nullptr; }
    // Loops played to their end so far.
    int64_t CompletedLoops() const { return completedLoops; }
    // Seconds, delay excluded; with `includeLoops` an endless tween reports infinity.
    float Duration(bool includeLoops = true) const;

protected:
    Tween();

    // Called once, when the delay has passed: read start values, resolve relative ends.
    virtual void Startup() {}
    // Shows the tween at `posUs` (0 to CycleUs()) of loop `cycle` (0 based).
    virtual void ApplyAt(int64_t cycle, int64_t posUs) = 0;
    // Puts the tween back to its state at time 0 without callbacks (a restarting parent).
    virtual void Rewind();
    // The tween has ended: end whatever it owns.
    virtual void OnEnded(bool notify) { (void)notify; }
    // The tween has left the manager: drop the captures of its target.
    virtual void ReleaseTarget();

    // Progress (eased) at `rawUs` into a loop; 1 for a zero-length loop.
    float Progress(int64_t rawUs) const;
    // Whether loop `cycle` plays backwards.
    bool Backward(int64_t cycle) const { return loopType == LoopType::Yoyo && cycle % 2 == 1; }
    // True when the link token has fired; the tween is then killed.
    bool LinkLost();
    bool Ended() const { return state == State::Dead; }
    bool Started() const { return started; }
    void InvokeCallback(std::function<void()>& fn);

    int64_t durationUs = 0;  // one loop
    bool relative = false;
    Ease ease = Ease::Linear;
    float overshoot = kBackOvershoot;
    EaseFunction customEase;

private:
    friend class TweenManager;
    friend class Sequence;
    enum class State {
        Waiting,
        Playing,
        Dead
    };

    int64_t TotalUs() const;  // delay + every loop; -1 when endless
    bool Endless() const { return loops < 0 && durationUs > 0; }
    int64_t LoopCount() const { return loops < 0 ? 1 : loops; }
    int64_t SpanUs() const { return delayUs + durationUs * LoopCount(); }  // as nested
    void Goto(int64_t timeUs);
    void AdvanceRoot(int64_t deltaUs);
    void CompleteNow();
    void Finish();
    void ReachedEndInSequence();
    void End(bool notify);

    State state = State::Waiting;
    bool started = false;
    bool completed = false;
    bool pendingComplete = false;
    bool ignoreTimeScale = false;
    int busy = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int64_t delayUs = 0;
    int64_t elapsedUs = 0;
    int64_t cycle = 0;
    int64_t completedLoops = 0;
    uint64_t createdFrame = 0;
    Sequence* parent = nullptr;
    CancelToken link;
    CancelRegistration linkRegistration;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    TaskCompletionSource<void> completion;
};

}  // namespace engine
