/*
 * Pointer clicks and submits both end in Press, which checks IsInteractable before firing onClick.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Fire();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace engine
