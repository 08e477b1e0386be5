/*
 * A press shows the look opposite to the resting one and a release puts it back; a left click
 * flips a toggle before `onClick` fires, so listeners see the new `selected`.
 */
#include "game/ui/SpriteStateButton.h"

namespace game {

void SpriteStateButton::OnPointerClick(engine::PointerEventData& data) {
    if (data.button != engine::PointerButton::Left) return;
    if (toggle) Toggle();
    onClick.Fire();
}

void SpriteStateButton::OnPointerDown(engine::PointerEventData&) {
    if (toggle && selected)
        ToStateNormal();
    else
        ToStateDown();
}

void SpriteStateButton::OnPointerUp(engine::PointerEventData&) {
    if (toggle && selected)
        ToStateDown();
    else
        ToStateNormal();
}

}  // namespace game
