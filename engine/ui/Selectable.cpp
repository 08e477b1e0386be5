/*
 * Tracks pointer and selection flags for a control and shows the resulting state as a tint on its
 * graphic. The event handlers change a flag and then call EvaluateAndTransition, which derives the
 * state from scratch and acts when it differs from the one last shown. LateUpdate makes the same
 * call, which catches changes that arrive without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    if (!value) {
        if (EventSystem* es = EventSystem::Current(); es && es->SelectedGameObject() == &GetGameObject())
            es->SetSelectedGameObject(nullptr);
    }
    OnInteractableChanged();
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableOf(GetGameObject());
}

// The order sets the priority: a pressed control that is also selected shows as pressed, and
// selection hides the highlight. Dragging the held pointer outside ends the pressed look, and
// coming back restores it, since `pointerDown` stays set.
SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (hasSelection) return SelectionState::Selected;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetGameObject());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetGameObject().GetComponent<Graphic>();
}

void Selectable::DoStateTransition(SelectionState state, bool) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
        default: break;
    }
    // The multiplier scales alpha too, so 0.5 also halves the opacity of the tint.
    float m = colors.colorMultiplier;
    g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::EvaluateAndTransition(bool force) {
    int now = static_cast<int>(CurrentSelectionState());
    if (!force && now == shown) return;
    shown = now;
    DoStateTransition(static_cast<SelectionState>(now), true);
}

void Selectable::OnEnable() { EvaluateAndTransition(true); }

void Selectable::OnDisable() {
    // The flags are cleared so that a press or hover from before does not reappear on enabling.
    // The normal look is then applied directly, without evaluating the state.
    pointerDown = pointerInside = hasSelection = false;
    shown = -1;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::LateUpdate() { EvaluateAndTransition(); }  // canvas groups change without telling

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    if (SelectsOnPress() && IsInteractable()) Select();
    // Recorded even when the control is not interactable, so one that becomes so while held shows
    // as pressed.
    pointerDown = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    pointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection = false;
    EvaluateAndTransition();
}

void Selectable::RemapReferences(const CloneContext& context) { targetGraphic = context.Remap(targetGraphic); }

}  // namespace engine
