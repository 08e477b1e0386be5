#pragma once
// Toggle buttons on a state holder, and the radio group that keeps one of them selected (the
// tab bars). This holds what the tab bars use: selection, the group's index rules and its
// selection event; the pressed and disabled looks come with the rest of the state widgets.

#include <cstdint>
#include <vector>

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
    void SetGroup(StateButtonGroup* value) { group = value; }

    void UpdateSelect();
    void ToStateDown();
    void ToStateNormal();
    void Toggle();

    void OnPointerClick(engine::PointerEventData& data) override;
    void RemapReferences(const engine::CloneContext& context) override;

private:
    bool selected = false;
    engine::Ref<StateButtonGroup> group;
};

class StateButtonGroup : public engine::Component {
public:
    std::vector<engine::Ref<StateButton>> stateButtons;
    bool allowUnselect = false;
    engine::UIEvent<int32_t> onSelectedChanged;

    int32_t SelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(int32_t value);
    void UpdateButtons();
    void NotifyStateButtonSelected(StateButton& button, bool selected);

    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override { UpdateButtons(); }

private:
    int32_t selectedIndex = -1;
};

}  // namespace game
