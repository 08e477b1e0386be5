/*
 * Turns pointer events into clicks and repeated long presses: pressing down resets the state,
 * Update counts the hold, and the click handler reads longPressMode to decide whether to fire.
 */
#include "game/ui/LongPressButton.h"

#include "engine/core/Engine.h"

namespace game {

void LongPressButton::OnPointerClick(engine::PointerEventData& data) {
    if (data.button != engine::PointerButton::Left) return;
    if (!longPressMode) onClick.Fire();
}

void LongPressButton::OnPointerDown(engine::PointerEventData& data) {
    if (data.button != engine::PointerButton::Left) return;
    pressing = true;
    // Cleared on the next press and not on release, so a click that follows the release still sees
    // a long press.
    longPressMode = false;
    time = 0;
}

void LongPressButton::OnPointerUp(engine::PointerEventData&) { pressing = false; }

void LongPressButton::Update() {
    if (!pressing) return;
    engine::Engine* e = engine::Engine::Current();
    time += e ? e->UnscaledDeltaTime() : 0;
    if (!longPressMode) {
        if (time >= pressTime) {
            longPressMode = true;
            time = 0;
            onLongPress.Fire();
        }
    } else if (time >= pressTimeInterval) {
        time = 0;
        onLongPress.Fire();
    }
}

}  // namespace game
