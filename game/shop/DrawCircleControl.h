#pragma once

#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace game {

// The swipe area: a downward drag of more than 50 pixels while the clock waits starts the
// reveal.
class DrawCircleControl : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    static constexpr float TRIGGER_PIXELS = 50;
    engine::Vec2 startPosition;
    bool waitTrigger = false;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
};
void DecorateViewElement(DrawCircleControl& control);

}  // namespace game
