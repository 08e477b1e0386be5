/*
 * Keeps items sorted by start time and moves one playhead over them. The building calls ask
 * CanChange first, take a tween over with Adopt and file the item with Place. In play, ApplyAt
 * turns a loop number and a position into playhead moves, finishing the loop it leaves first, and
 * MoveTo gives the nested tweens their local times and runs the callbacks passed. Code called on
 * the way may end the sequence, so Ended() is tested again after such steps.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A frame that spans more loops than this plays only the last ones.
constexpr int64_t kMaxLoopsPerStep = 64;
}  // namespace

// With Linear and no custom curve ApplyAt skips Progress, so the playhead follows the elapsed time
// one to one.
Sequence::Sequence() { ease = Ease::Linear; }

SequencePtr Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

bool Sequence::CanChange(const char* what) const {
    const char* why = nullptr;
    if (Ended())
        why = "has ended";
    else if (Started() || elapsedUs > 0)
        why = "has started";
    else if (IsNested())
        why = "sits inside another sequence";
    if (!why) return true;
    LogWarning("sequence: {} refused, the sequence {}", what, why);
    return false;
}

bool Sequence::Adopt(const TweenPtr& tween) {
    const char* why = nullptr;
    if (!tween)
        why = "no tween";
    else if (tween->Ended())
        why = "the tween has ended";
    else if (tween->IsNested())
        why = "the tween is in a sequence already";
    else if (tween->Started() || tween->elapsedUs > 0)
        why = "the tween has started";
    else {
        // The walk starts at this sequence, so adding a sequence to itself is refused too.
        for (const Tween* p = this; p; p = p->parent) {
            if (p == tween.get()) why = "the sequence would contain itself";
        }
    }
    if (why) {
        LogWarning("sequence: tween refused, {}", why);
        return false;
    }
    // Has to happen before the callers read SpanUs, since the item needs a finite span.
    if (tween->loops < 0) {
        LogWarning("sequence: an endless tween plays once inside a sequence");
        tween->loops = 1;
    }
    tween->parent = this;
    return true;
}

void Sequence::Place(Item item) {
    durationUs = std::max(durationUs, item.startUs + item.spanUs);
    auto at = std::upper_bound(items.begin(), items.end(), item.startUs,
                               [](int64_t start, const Item& other) { return start < other.startUs; });
    items.insert(at, std::move(item));
}

SequencePtr Sequence::Append(TweenPtr tween) {
    if (CanChange("append") && Adopt(tween)) {
        // Taken before Place lengthens the timeline. After a 1 s tween, a 2 s one starts at
        // 1,000,000 and the length becomes 3,000,000; a Join then starts at 1,000,000 as well.
        lastStartUs = durationUs;
        Place({tween, nullptr, lastStartUs, tween->SpanUs()});
    }
    return Self();
}

SequencePtr Sequence::Join(TweenPtr tween) {
    if (CanChange("join") && Adopt(tween)) Place({tween, nullptr, lastStartUs, tween->SpanUs()});
    return Self();
}

SequencePtr Sequence::Insert(float atSeconds, TweenPtr tween) {
    if (CanChange("insert") && Adopt(tween)) {
        lastStartUs = SecondsToUs(atSeconds);
        Place({tween, nullptr, lastStartUs, tween->SpanUs()});
    }
    return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
    // lastStartUs stays as it is, so a Join after an interval still lines up with the tween placed
    // last, not with the end of the gap.
    if (CanChange("interval")) durationUs += SecondsToUs(seconds);
    return Self();
}

SequencePtr Sequence::AppendCallback(std::function<void()> fn) {
    if (CanChange("callback") && fn) Place({nullptr, std::move(fn), durationUs, 0});
    return Self();
}

SequencePtr Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (CanChange("callback") && fn) Place({nullptr, std::move(fn), SecondsToUs(atSeconds), 0});
    return Self();
}

void Sequence::ApplyAt(int64_t loop, int64_t posUs) {
    const int64_t length = durationUs;
    if (loop < currentCycle) {
        // A parent playing backwards took this sequence back across its own loops.
        Rewind();
        currentCycle = loop;
        if (Backward(loop)) {
            MoveTo(length);
            if (Ended()) return;
        }
    } else if (loop > currentCycle) {
        MoveTo(Backward(currentCycle) ? 0 : length);  // the loop that was playing ends
        if (Ended()) return;
        // Going from loop 0 to loop 100, next is 36, which would skip 35 loops; the odd count
        // moves it to 37. Skipping an even number keeps the directions alternating as if all loops
        // had played.
        int64_t next = std::max(currentCycle + 1, loop - kMaxLoopsPerStep);
        if ((next - currentCycle - 1) % 2 != 0) ++next;  // a yoyo resumes at the right end
        for (int64_t c = next; c <= loop; ++c) {
            if (loopType == LoopType::Restart) Rewind();
            currentCycle = c;
            if (c < loop) {
                MoveTo(Backward(c) ? 0 : length);
                if (Ended()) return;
            }
        }
    }
    const int64_t raw = Backward(loop) ? length - posUs : posUs;
    int64_t target = raw;
    // Progress 0.25 on a length of 2,000,000 puts the playhead at 500,000. Where a curve
    // overshoots, MoveTo holds the playhead at the end.
    if (customEase || ease != Ease::Linear) {
        target = std::llround(static_cast<double>(Progress(raw)) * static_cast<double>(length));
    }
    MoveTo(target);
}

void Sequence::Rewind() {
    if (!Started() || Ended()) return;
    // Goes from last to first so that, where two tweens drive the same property, the earlier one
    // puts its start value back last.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->tween || it->lastLocalUs < 0) continue;
        it->tween->Rewind();
        it->lastLocalUs = -1;
        if (Ended()) return;
    }
    playheadUs = 0;
    currentCycle = 0;
    atLoopStart = true;
}

void Sequence::RunCallback(Item& item) { InvokeCallback(item.callback); }

void Sequence::MoveTo(int64_t targetUs) {
    const int64_t target = std::clamp<int64_t>(targetUs, 0, durationUs);
    const int64_t from = playheadUs;
    const bool startDue = atLoopStart;
    // Stored before any item runs, so a Rewind made from inside one is not overwritten by this
    // move.
    playheadUs = target;
    atLoopStart = false;
    auto moveItem = [&](Item& item) {
        const int64_t local = std::clamp<int64_t>(target - item.startUs, 0, item.spanUs);
        if (local == item.lastLocalUs) return;
        const int64_t previous = item.lastLocalUs;
        item.lastLocalUs = local;
        item.tween->Goto(local);
        // Fires once per forward pass. A tween not reached before has previous = -1, so even one
        // with a span of 0 counts as finishing on its first visit.
        if (!Ended() && !item.tween->Ended() && local == item.spanUs && previous < item.spanUs && target >= from) {
            item.tween->ReachedEndInSequence();
        }
    };
    if (target >= from) {
        for (size_t i = 0; i < items.size() && !Ended(); ++i) {
            Item& item = items[i];
            if (!item.tween) {
                // Excludes from and includes target: moving from 400,000 to 500,000 runs a
                // callback at 500,000, and the next move does not repeat it. startDue lets in
                // those at from itself when a loop begins.
                if (item.startUs <= target && (item.startUs > from || (startDue && item.startUs == from)))
                    RunCallback(item);
            } else if (item.lastLocalUs >= 0 || target >= item.startUs) {
                moveItem(item);
            }
        }
    } else {
        for (size_t i = items.size(); i-- > 0 && !Ended();) {
            Item& item = items[i];
            if (!item.tween) {
                // The mirror case: moving from 500,000 back to 400,000 runs a callback at 400,000
                // but not the one at 500,000, which ran on the way up.
                if (item.startUs >= target && item.startUs < from) RunCallback(item);
            } else if (item.lastLocalUs >= 0) {
                moveItem(item);
            }
        }
    }
}

void Sequence::OnEnded(bool notify) {
    for (auto& item : items) {
        if (item.tween) item.tween->End(notify);
    }
}

void Sequence::ReleaseTarget() {
    Tween::ReleaseTarget();
    for (auto& item : items) {
        if (item.tween) item.tween->ReleaseTarget();
        // Frees what the callback captured; one that holds a SequencePtr to this sequence would
        // otherwise keep it alive.
        item.callback = nullptr;
    }
}

}  // namespace engine
