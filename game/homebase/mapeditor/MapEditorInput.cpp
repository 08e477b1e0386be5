/*
 * Turns pointer events on the map area into a pan of the map view or into calls on the MapEditor
 * singleton, and ignores them while there is no editor. OnBeginDrag records the cursor and the
 * view's position, OnDrag works from those two records, and OnEndDrag clears the drag flags of
 * both this component and the editor.
 */
#include "game/homebase/mapeditor/MapEditorInput.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/homebase/mapeditor/MapEditor.h"

namespace game::mapeditor {

// False as well when there is no event system, nothing is selected or the selected object has no
// InputField.
bool TextFieldFocused() {
    engine::EventSystem* events = engine::EventSystem::Current();
    engine::GameObject* selected = events ? events->SelectedGameObject() : nullptr;
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->IsFocused();
}

namespace {
// Measured against the view port, not the map view, which the pan itself moves. Without a main
// camera, 100 pixels count as one unit, so x = 250 becomes 2.5.
engine::Vec2 InViewPort(const MapEditor& editor, engine::Vec2 screen) {
    engine::Vec3 world{screen.x / 100.0f, screen.y / 100.0f, 0};
    if (engine::Camera* camera = engine::Camera::Main()) world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return editor.viewPort ? editor.viewPort->GetTransform().InverseTransformPoint(world).XY() : world.XY();
}
}  // namespace

void MapEditorInput::OnBeginDrag(engine::PointerEventData& data) {
    MapEditor* editor = MapEditor::instance;
    if (!editor) return;
    if (data.button == engine::PointerButton::Right) {
        pointerStartLocalCursor = InViewPort(*editor, data.position);
        contentStartPosition = editor->mapView ? editor->mapView->GetTransform().LocalPosition().XY() : engine::Vec2{};
        draggingMap = true;
    } else if (data.button == engine::PointerButton::Left) {
        editor->OnBeginDrag(data);
    }
}

void MapEditorInput::OnDrag(engine::PointerEventData& data) {
    MapEditor* editor = MapEditor::instance;
    if (!editor) return;
    editor->OnDrag(data);
    if (!draggingMap || !editor->mapView) return;
    const engine::Vec2 p = InViewPort(*editor, data.position);
    auto& view = editor->mapView->GetTransform();
    // Start position plus total cursor travel, so steps do not add up errors: from 20 with a
    // travel of 1, the result 21 is held at 20.48.
    const float x = std::clamp(p.x - pointerStartLocalCursor.x + contentStartPosition.x, -MapEditor::MAX_PAN_X,
                               MapEditor::MAX_PAN_X);
    const float y = std::clamp(p.y - pointerStartLocalCursor.y + contentStartPosition.y, -MapEditor::MAX_PAN_Y,
                               MapEditor::MAX_PAN_Y);
    view.SetLocalPosition({x, y, view.LocalPosition().z});
}

void MapEditorInput::OnEndDrag(engine::PointerEventData&) {
    if (MapEditor* editor = MapEditor::instance) editor->draggingObj = false;
    draggingMap = false;
}

void MapEditorInput::OnPointerDown(engine::PointerEventData& data) {
    MapEditor* editor = MapEditor::instance;
    // A press of another button during a pan is dropped, so it neither places nor deselects
    // anything.
    if (draggingMap || !editor) return;
    editor->OnPointerDown(data);
    if (data.button == engine::PointerButton::Left) editor->Select(nullptr);
}

}  // namespace game::mapeditor
