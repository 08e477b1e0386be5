#pragma once
// StateButtonGroup: keeps one of its state buttons selected (or none, with `allowUnselect`)
// and tells the selected index on every change.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIEvent.h"
#include "game/ui/StateButton.h"

namespace game {

class StateButtonGroup : public engine::Component {
public:
    // Members in order; an entry may be empty.
    std::vector<engine::Ref<StateButton>> stateButtons;
    bool allowUnselect = false;
    engine::UIEvent<int32_t> onSelectedChanged;

    int32_t SelectedIndex() const { return selectedIndex; }
    // Clamped into the members (-1 only when unselecting is allowed), then shown and told.
    void SetSelectedIndex(int32_t value);
    void UpdateButtons();
    void NotifyStateButtonSelected(StateButton* button, bool selected);

    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override { UpdateButtons(); }

private:
    int32_t selectedIndex = -1;
};

}  // namespace game
