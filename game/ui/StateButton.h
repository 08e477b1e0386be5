#pragma once
// StateButton: a button whose looks are the states of a CompositeStateHolder (0 normal,
// 1 pressed or selected, 2 disabled when the holder has three states) instead of a colour
// tint. As a toggle, a click flips `selected`; in a StateButtonGroup the group decides.

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

class StateButtonGroup;

class StateButton : public engine::Button {
public:
    engine::Ref<CompositeStateHolder> stateHolder;
    bool toggle = false;
    bool enableState = true;
    engine::UIEvent<bool> onSelectedChanged;

    bool Selected() const { return selected; }
    void SetSelected(bool value) {
        selected = value;
        UpdateSelect();
    }
    StateButtonGroup* Group() const { return group.Get(); }
    void SetGroup(StateButtonGroup* value) { group = engine::Ref<StateButtonGroup>(value); }
    // Stores `selected` without showing it (the group refreshes its members itself).
    void SetSelectedSilently(bool value) { selected = value; }

    void UpdateSelect();
    void ToStateDown();
    void ToStateNormal();
    void Toggle();

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnSubmit(engine::BaseEventData& data) override;
    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    bool selected = false;
    engine::Ref<StateButtonGroup> group;
};

}  // namespace game
