/*
 * Drives a state holder's look from clicks, submits and the base button's selection changes. A
 * toggle without a group flips its own flag and shows it; one with a group only sends the wanted
 * value to the group, which writes the flag back and refreshes its members. Plain buttons leave
 * clicks and submits to the engine's button.
 */
#include "game/ui/StateButton.h"

#include "game/ui/StateButtonGroup.h"

namespace game {

StateButtonGroup* StateButton::Group() const { return group.Get(); }
void StateButton::SetGroup(StateButtonGroup* value) { group = engine::Ref<StateButtonGroup>(value); }

void StateButtonLooks::UpdateSelect() {
    if (!toggle) return;
    if (selected)
        ToStateDown();
    else
        ToStateNormal();
    onSelectedChanged.Fire(selected);
}

void StateButtonLooks::ToStateDown() {
    CompositeStateHolder* h = stateHolder.Get();
    // Without a second state, or with `enableState` off, the holder keeps the state it is in.
    if (h && h->StateCount() > 1 && enableState) h->SetCurrentState(1);
}

void StateButtonLooks::ToStateNormal() {
    CompositeStateHolder* h = stateHolder.Get();
    if (h && h->StateCount() >= 1) h->SetCurrentState(0);
}

void StateButton::Toggle() {
    StateButtonGroup* g = group.Get();
    if (selected && g && !g->allowUnselect) return;  // the group's pick cannot be clicked away
    if (g) {
        g->NotifyStateButtonSelected(this, !selected);
    } else {
        selected = !selected;
        UpdateSelect();
    }
}

void StateButton::OnPointerClick(engine::PointerEventData& data) {
    if (!toggle) {
        engine::Button::OnPointerClick(data);
        return;
    }
    if (data.button != engine::PointerButton::Left) return;
    Toggle();
    // Fires even when Toggle returned early because the group keeps its pick.
    onClick.Fire();
}

void StateButton::OnSubmit(engine::BaseEventData& data) {
    if (toggle)
        Toggle();
    else
        engine::Button::OnSubmit(data);
}

void StateButton::DoStateTransition(engine::SelectionState state, bool) {
    switch (state) {
        case engine::SelectionState::Pressed:
            // A press previews the click: a selected toggle shows state 0, unless its group
            // forbids unselecting, when the look stays. Everything else shows state 1.
            if (toggle && selected) {
                StateButtonGroup* g = group.Get();
                if (!g || g->allowUnselect) ToStateNormal();
            } else {
                ToStateDown();
            }
            return;
        case engine::SelectionState::Disabled: {
            CompositeStateHolder* h = stateHolder.Get();
            if (!h) return;
            if (h->StateCount() >= 3) {
                h->SetCurrentState(2);
                return;
            }
            // With fewer than three states a disabled button looks like an enabled one: 1 for a
            // selected toggle, otherwise 0.
            [[fallthrough]];
        }
        case engine::SelectionState::Normal:
        case engine::SelectionState::Highlighted:
        case engine::SelectionState::Selected:
            if (toggle && selected)
                ToStateDown();
            else
                ToStateNormal();
            return;
    }
}

void StateButton::RemapReferences(const engine::CloneContext& context) {
    engine::Button::RemapReferences(context);
    stateHolder = context.Remap(stateHolder);
    group = context.Remap(group);
}

}  // namespace game
