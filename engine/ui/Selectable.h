#pragma once
// Selectable: the base of the interface controls (button, toggle, slider, input field). It
// keeps the control's visual state (normal, highlighted, pressed, selected, disabled), shows
// it by tinting its target graphic, and knows whether the control reacts: it does when it is
// interactable, active and enabled, and no canvas group above it says otherwise. A control
// that does not react shows the disabled look (a grey tint by default).

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The numbers are those a control's state transition receives.
enum class SelectionState {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4
};
enum class Transition {
    None,
    ColorTint
};

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the transition tints; when unset, the graphic on the control's own object.
    Ref<Graphic> targetGraphic;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    bool IsPointerDown() const { return pointerDown; }

    // Makes the control the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    void RemapReferences(const CloneContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Shows `state`; the base tints the target graphic.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Whether a press makes the control the selected object (input fields).
    virtual bool SelectsOnPress() const { return false; }
    virtual void OnInteractableChanged() {}
    // Applies the current state when it differs from the one shown (or always with `force`).
    void EvaluateAndTransition(bool force = false);
    Graphic* TargetGraphic() const;

private:
    bool interactable = true;
    bool pointerDown = false;
    bool pointerInside = false;
    bool hasSelection = false;
    int shown = -1;
};

}  // namespace engine
