#pragma once
// LongPressButton: a click, or, held for `pressTime` seconds, a long press that repeats every
// `pressTimeInterval` seconds while held; a press that became a long press gives no click.
// Hold times run on unscaled time, so the battle's play speed does not hurry them.

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace game {

using LongPressEvent = engine::UIEvent<>;

class LongPressButton : public engine::Component,
                        public engine::IPointerClickHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    engine::UIEvent<> onClick;
    LongPressEvent onLongPress;
    bool longPressMode = false;
    bool pressing = false;
    float time = 0;
    float pressTime = 1.0f;
    float pressTimeInterval = 0.2f;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Update() override;
    void OnDisable() override { pressing = false; }
};

}  // namespace game
