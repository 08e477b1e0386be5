/*
 * Holds the selected index and pushes it to the member buttons. Index changes by code and requests
 * from clicked buttons both store the index first, then refresh the members, then fire the group's
 * event, so listeners see buttons already up to date.
 */
#include "game/ui/StateButtonGroup.h"

namespace game {

void StateButtonGroup::SetSelectedIndex(int32_t value) {
    int32_t count = static_cast<int32_t>(stateButtons.size());
    if (value >= count) value = count - 1;
    // With three members, 7 becomes 2 and -5 becomes 0; -1 survives only with `allowUnselect`.
    if (value < -1) value = 0;
    if (value == -1 && !allowUnselect) value = 0;
    selectedIndex = value;
    if (count == 0) return;
    UpdateButtons();
    onSelectedChanged.Fire(selectedIndex);
}

void StateButtonGroup::UpdateButtons() {
    for (size_t i = 0; i < stateButtons.size(); ++i) {
        StateButton* b = stateButtons[i].Get();
        if (!b) continue;
        // A button learns its group here, so one added to the list later acts alone until the next
        // refresh.
        b->SetGroup(this);
        b->SetSelectedSilently(static_cast<int32_t>(i) == selectedIndex);
        b->UpdateSelect();
    }
}

void StateButtonGroup::NotifyStateButtonSelected(StateButton* button, bool selected) {
    int32_t position = -1;
    for (size_t i = 0; i < stateButtons.size(); ++i)
        if (button && stateButtons[i].Get() == button) {
            position = static_cast<int32_t>(i);
            break;
        }
    if (position < 0) return;
    // Unselecting a member that is not the pick clears that button alone; the index stays and the
    // group's event does not fire.
    if (!selected && position != selectedIndex) {
        button->SetSelected(false);
        return;
    }
    selectedIndex = selected ? position : -1;
    UpdateButtons();
    onSelectedChanged.Fire(selectedIndex);
}

void StateButtonGroup::RemapReferences(const engine::CloneContext& context) {
    for (auto& b : stateButtons) b = context.Remap(b);
}

}  // namespace game
