#pragma once
// Button: fires `onClick` when clicked with the primary pointer button (or submitted) while it
// reacts (Selectable::IsInteractable); a button that does not react shows the grey look.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> onClick;

    // A press from code, as a click would be: nothing when the button does not react.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
};

}  // namespace engine
