/*
 * Keeps a toggle's state, its graphic and its group in step. Clicks, submits and changes from code
 * meet in Set, which stores the state first and then consults the group: coming on turns the other
 * members off, and going off may be undone. A toggle is in its group's list only while it is
 * enabled, so OnEnable and OnDisable register and unregister it. The group's Start then settles
 * which member is on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = group.Get()) old->Unregister(*this);
    group = Ref<ToggleGroup>(value);
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (value && IsActiveAndEnabled()) {
        value->Register(*this);
        if (isOn) value->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) return;
    isOn = value;
    if (ToggleGroup* g = group.Get(); g && IsActiveAndEnabled()) {
        if (isOn) {
            g->NotifyToggleOn(*this, notify);
        } else if (!g->allowSwitchOff && !g->AnyTogglesOn()) {
            // isOn was already false for the check above, so only other members counted. Undoing
            // it here leaves the graphic as it was and fires no event.
            isOn = true;  // the group keeps one on
            return;
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Fire(isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::Flip() {
    if (!IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
        if (isOn) g->NotifyToggleOn(*this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::RemapReferences(const CloneContext& context) {
    Selectable::RemapReferences(context);
    graphic = context.Remap(graphic);
    group = context.Remap(group);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles.begin(), toggles.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles)
        if (t && t->IsOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool saved = allowSwitchOff;
    // Without this, Set would refuse to turn off the last member that is on.
    allowSwitchOff = true;
    // The loop runs over a copy, since a listener may register or unregister members meanwhile.
    for (auto& t : std::vector<Ref<Toggle>>(toggles))
        if (t) t->Set(false, notify);
    allowSwitchOff = saved;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (auto& t : std::vector<Ref<Toggle>>(toggles)) {
        Toggle* other = t.Get();
        if (!other || other == &toggle || !other->isOn) continue;
        other->isOn = false;
        other->ShowGraphic();
        if (notify) other->onValueChanged.Fire(false);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& t : toggles)
        if (t.Get() == &toggle) return;
    toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // References whose toggle is gone are swept out as well.
    std::erase_if(toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::Start() {
    // Members that came on together: the first stays on; with none on, the first comes on
    // unless the group may be all off.
    auto on = ActiveToggles();
    // The member at 0 is still on, so the group lets each later one go off.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOnWithoutNotify(false);
    if (on.empty() && !allowSwitchOff)
        for (auto& t : toggles)
            if (Toggle* first = t.Get()) {
                first->SetIsOnWithoutNotify(true);
                break;
            }
}

}  // namespace engine
