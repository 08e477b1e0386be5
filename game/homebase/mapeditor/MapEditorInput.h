#pragma once
// The pointer input of the editor's map area: the right button pans the map view (within
// bounds), the left button goes to the editor (placing, selecting, dragging objects).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game::mapeditor {

// Whether a text field of the panels has the keyboard: the editor's keys (Escape, the arrows,
// +/-) are then the field's.
bool TextFieldFocused();

class MapEditorInput : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler,
                       public engine::IPointerDownHandler {
public:
    engine::Vec2 pointerStartLocalCursor;
    engine::Vec2 contentStartPosition;
    bool draggingMap = false;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
};

}  // namespace game::mapeditor
