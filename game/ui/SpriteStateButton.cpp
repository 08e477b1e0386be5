#include "game/ui/SpriteStateButton.h"

namespace game {

void SpriteStateButton::UpdateSelect() {
    if (!toggle) return;
    if (selected)
        ToStateDown();
    else
        ToStateNormal();
    onSelectedChanged.Fire(selected);
}

void SpriteStateButton::ToStateDown() {
    CompositeStateHolder* h = stateHolder.Get();
    if (h && h->StateCount() > 1 && enableState) h->SetCurrentState(1);
}

void SpriteStateButton::ToStateNormal() {
    CompositeStateHolder* h = stateHolder.Get();
    if (h && h->StateCount() >= 1) h->SetCurrentState(0);
}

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
