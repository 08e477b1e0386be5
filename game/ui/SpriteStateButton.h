#pragma once
// SpriteStateButton: the state button of sprites in the world (outside the interface canvas),
// pressed through their colliders: state 1 while pressed (0 for a selected toggle), and a
// click that flips a toggle and tells `onClick`.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"
#include "game/ui/StateButton.h"

namespace game {

class SpriteStateButton : public engine::Component,
                          public engine::IPointerClickHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public StateButtonLooks {
public:
    engine::UIEvent<> onClick;

    // Stored only.
    void SetGroup(StateButtonGroup* value) { group = value; }

    void Toggle() {
        selected = !selected;
        UpdateSelect();
    }

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void RemapReferences(const engine::CloneContext& context) override { stateHolder = context.Remap(stateHolder); }

private:
    StateButtonGroup* group = nullptr;  // identity only, never followed
};

}  // namespace game
