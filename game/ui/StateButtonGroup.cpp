#include "game/ui/StateButtonGroup.h"

#include <algorithm>

namespace game {

void StateButton::UpdateSelect() {
    if (!toggle) return;
    if (selected)
        ToStateDown();
    else
        ToStateNormal();
    onSelectedChanged.Fire(selected);
}

void StateButton::ToStateDown() {
    CompositeStateHolder* holder = stateHolder.Get();
    if (holder && holder->states.size() > 1 && enableState) holder->SetCurrentState(1);
}

void StateButton::ToStateNormal() {
    CompositeStateHolder* holder = stateHolder.Get();
    if (holder && !holder->states.empty()) holder->SetCurrentState(0);
}

void StateButton::Toggle() {
    StateButtonGroup* owner = group.Get();
    if (selected && owner && !owner->allowUnselect) return;
    if (owner) {
        owner->NotifyStateButtonSelected(*this, !selected);
        return;
    }
    selected = !selected;
    UpdateSelect();
}

void StateButton::OnPointerClick(engine::PointerEventData& data) {
    if (!toggle) {
        Button::OnPointerClick(data);
        return;
    }
    if (data.button != engine::PointerButton::Left) return;
    Toggle();
    onClick.Fire();
}

void StateButton::RemapReferences(const engine::CloneContext& context) {
    Button::RemapReferences(context);
    stateHolder = context.Remap(stateHolder);
    group = context.Remap(group);
}

void StateButtonGroup::SetSelectedIndex(int32_t value) {
    const int32_t count = static_cast<int32_t>(stateButtons.size());
    if (value >= count) value = count - 1;
    if (value < -1 || (value == -1 && !allowUnselect)) value = 0;
    selectedIndex = value;
    if (count == 0) return;
    UpdateButtons();
    onSelectedChanged.Fire(selectedIndex);
}

void StateButtonGroup::UpdateButtons() {
    for (size_t i = 0; i < stateButtons.size(); ++i) {
        StateButton* button = stateButtons[i].Get();
        if (!button) continue;
        button->SetGroup(this);
        button->SetSelected(static_cast<int32_t>(i) == selectedIndex);
    }
}

void StateButtonGroup::NotifyStateButtonSelected(StateButton& button, bool selected) {
    auto it = std::find_if(stateButtons.begin(), stateButtons.end(),
                           [&](const engine::Ref<StateButton>& b) { return b.Get() == &button; });
    if (it == stateButtons.end()) return;
    const auto position = static_cast<int32_t>(it - stateButtons.begin());
    if (!selected && position != selectedIndex) {
        button.SetSelected(false);
        return;
    }
    selectedIndex = selected ? position : -1;
    UpdateButtons();
    onSelectedChanged.Fire(selectedIndex);
}

void StateButtonGroup::RemapReferences(const engine::CloneContext& context) {
    for (auto& button : stateButtons) button = context.Remap(button);
}

}  // namespace game
