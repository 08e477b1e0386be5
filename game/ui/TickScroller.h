#pragma once
// TickScroller: a carousel scroller that plays a tick each time an item passes the selection
// place, like the click of a wheel.

#include <cstdint>
#include <memory>

#include "engine/assets/Assets.h"
#include "game/ui/Scroller.h"

namespace game {

class TickScroller : public Scroller {
public:
    bool positionInited = false;
    int32_t positionIndex = 0;
    bool watchTick = false;
    bool greater = false;
    std::shared_ptr<const engine::AudioClip> audioTick;

    void UpdatePosition(float position, bool updateScrollbar) override;

    int TickCount() const { return ticks; }

private:
    int ticks = 0;
};

}  // namespace game
