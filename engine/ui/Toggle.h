#pragma once
// Toggle: an on/off control. A click flips it (the primary button only, while it reacts) and
// `onValueChanged` tells the new value; SetIsOnWithoutNotify changes it silently. Its
// `graphic` (a check mark) is shown while it is on. In a ToggleGroup at most one member is on;
// the group keeps one on unless it allows switching all off, so clicking the member that is
// on does nothing there.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void RemapReferences(const CloneContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { ShowGraphic(); }

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    void Flip();

    bool isOn = false;
    Ref<ToggleGroup> group;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Turns the others off when `toggle` comes on.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

protected:
    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    std::vector<Ref<Toggle>> toggles;
};

}  // namespace engine
