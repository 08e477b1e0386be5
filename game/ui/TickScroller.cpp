/*
 * Finds the item nearest the selection place on each position update, arms a tick when the wheel
 * moves away or the item changes, and plays it once the item arrives or passes.
 */
#include "game/ui/TickScroller.h"

#include <cmath>

#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"

namespace game {

namespace {
// `p` wrapped into 0 .. c (a negative position wraps from the end).
float Wrap(float p, float c) {
    if (p >= 0) return std::fmod(p, c);
    // With c = 5, -0.25 gives 4.75 and -5 gives 0.
    return std::fmod(p + 1, c) + c - 1;
}
}  // namespace

void TickScroller::UpdatePosition(float position, bool updateScrollbar) {
    Scroller::UpdatePosition(position, updateScrollbar);
    const float p = Position();
    const int32_t count = TotalCount();
    float a = 0;
    int32_t k = 0;
    if (count >= 1) {
        float c = static_cast<float>(count);
        a = Wrap(p, c);
        k = static_cast<int32_t>(Wrap(std::round(p), c));
        // Brings both onto the same side of the seam: with five items at 4.75, k is 0 and a
        // becomes -0.25.
        if (a > static_cast<float>(k) + 1)
            a -= c;
        else if (a < static_cast<float>(k) - 1)
            a += c;
    }
    // The first update only records the place, so the initial layout makes no tick.
    if (!positionInited) {
        positionInited = true;
        positionIndex = k;
        return;
    }
    float kf = static_cast<float>(k);
    if (k != positionIndex || std::fabs(a - kf) > 0.3f) {
        positionIndex = k;
        watchTick = true;
        greater = a >= kf;
    } else if (!watchTick) {
        return;
    }
    if (!watchTick) return;
    // Moving from 2 to 2.6 arms item 3 from below; at 3.02 the side has changed, so it ticks even
    // without landing within 0.01.
    if (std::fabs(a - kf) < 0.01f || (a >= kf) != greater) {
        watchTick = false;
        ++ticks;
        if (audioTick)
            if (engine::Engine* e = engine::Engine::Current()) engine::SoundManager::Of(*e).PlayUISound(audioTick);
    }
}

}  // namespace game
