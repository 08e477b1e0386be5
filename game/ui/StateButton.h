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

// The looks and the toggle state that the interface and the world state buttons share.
class StateButtonLooks {
public:
    engine::Ref<CompositeStateHolder> stateHolder;
    bool toggle = false;
    bool enableState = true;
    engine::UIEvent<bool> onSelectedChanged;

    virtual ~StateButtonLooks() = default;
    bool Selected() const { return selected; }
    void SetSelected(bool value) {
        selected = value;
        UpdateSelect();
    }
    // Stores `selected` without showing it (a group refreshes its members itself).
    void SetSelectedSilently(bool value) { selected = value; }
    // A toggle shows its selection (1 selected, 0 not) and tells it.
    void UpdateSelect();
    // State 1, when the holder has it and the button shows it.
    void ToStateDown();
    void ToStateNormal();

protected:
    bool selected = false;
};

class StateButton : public engine::Button, public StateButtonLooks {
public:
    StateButtonGroup* Group() const;
    void SetGroup(StateButtonGroup* value);

    void Toggle();

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnSubmit(engine::BaseEventData& data) override;
    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    engine::Ref<StateButtonGroup> group;
};

}  // namespace game
