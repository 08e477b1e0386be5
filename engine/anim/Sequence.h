#pragma once
// A sequence: tweens, intervals and callbacks placed on one timeline, played as one tween
// (it loops, eases, delays, links and ends as a whole). Its timeline runs linearly unless it
// is given an ease.
//
// Building. Append places a tween at the end of the timeline, Join at the start of the item
// placed last, Insert at a time; intervals lengthen the timeline; callbacks run when the
// playhead passes their time. A sequence is built in the frame that created it: once it has
// started, and once it sits inside another sequence, it cannot change. A tween joins at most
// one sequence, only before it has started; it then plays only as part of it and is killed
// with it. Whatever cannot be added is refused with a warning.
//
// Playing. Nested tweens read their start values when the playhead first reaches them. A
// callback runs each time the playhead passes it, in either direction (a yoyo loop passes it
// twice), and once per loop. A restarting loop puts every nested tween back to its start,
// the later ones first, without callbacks.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Sequence final : public Tween {
public:
    Sequence();

    SequencePtr Append(TweenPtr tween);
    SequencePtr Join(TweenPtr tween);
    SequencePtr Insert(float atSeconds, TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr AppendCallback(std::function<void()> fn);
    SequencePtr InsertCallback(float atSeconds, std::function<void()> fn);

private:
    struct Item {
        TweenPtr tween;                  // null for a callback
        std::function<void()> callback;
        int64_t startUs = 0;
        int64_t spanUs = 0;             // delay and loops of the tween included
        int64_t lastLocalUs = -1;       // where the tween was put last; -1 never reached
    };

    void ApplyAt(int64_t cycle, int64_t posUs) override;
    void Rewind() override;
    void OnEnded(bool notify) override;
    void ReleaseTarget() override;

    SequencePtr Self();
    bool CanChange(const char* what) const;
    bool Adopt(const TweenPtr& tween);
    void Place(Item item);
    // Moves the playhead (0 to the length) and everything on the timeline with it.
    void MoveTo(int64_t targetUs);
    void RunCallback(Item& item);

    std::vector<Item> items;  // by start time, equal starts in the order placed
    int64_t lastStartUs = 0;
    int64_t playheadUs = 0;
    int64_t currentCycle = 0;
    bool atLoopStart = true;  // callbacks at time 0 are still due in this loop
};

}  // namespace engine
