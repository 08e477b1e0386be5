#pragma once
// The event system: turns each frame's touches, mouse and keys into pointer events for the
// interface and the world (see EventHandlers.h).
//
// Hit testing, topmost first: the interface's raycast targets by canvas order, then by
// drawing order (later siblings above earlier ones, children above their parents); a target
// counts only inside its rect, inside every rect mask above it, when no canvas group above it
// stops raycasts, and when every hit filter above it accepts the point. Below the interface
// come the world's 2D colliders, nearest first, through the main camera when that camera
// carries an enabled Physics2DRaycaster.
//
// A press goes to the pointer-down handler of the topmost hit (or its click handler); the
// release sends pointer-up to the same object and a click when it is still under the pointer.
// Once the pointer moves past the drag threshold the drag handler found at the press begins a
// drag and keeps the pointer (it gets every drag event and the end-drag wherever the pointer
// goes), and the pressed object loses its click. While touches exist the mouse is ignored.
// Keys go to the selected object (UpdateSelected; Return as Submit when it is not used).

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class UISystem;

// On a camera: world objects with colliders take pointer events through it (when it is the
// main camera).
class Physics2DRaycaster : public Component {
public:
    uint32_t eventMask = 0xFFFFFFFFu;
};

class EventSystem {
public:
    explicit EventSystem(Engine& engine, UISystem& ui);

    // The event system of the live engine, or null.
    static EventSystem* Current();

    // Everything under `screen`, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    // The topmost interface hit, or an invalid result.
    RaycastResult RaycastUI(Vec2 screen) const;
    // Where a press reaches interface element `object` as a player makes it: at its middle, or
    // else at the first point of a 5 × 5 grid over its rect where the topmost interface hit is
    // the object or one of its children (the part of a button that shows). None when it has no
    // rect or something else lies over all of it.
    std::optional<Vec2> PressPoint(const GameObject& object) const;

    // Whether the pointer's last hit this frame was an interface element. Without an id: the
    // mouse, or any touch while there are touches.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(int pointerId) const;
    // The object a drag holds for the pointer (null when not dragging).
    GameObject* CapturedObject(int pointerId) const;
    // The pointer's state, or null when it has not been seen.
    const PointerEventData* Pointer(int pointerId) const;

    GameObject* SelectedGameObject() const { return selected.Get(); }
    // Deselects the old object and selects the new one (null: none).
    void SetSelectedGameObject(GameObject* object);

    // Pixels a press must move before a drag begins.
    float dragThreshold = 10;

    // One frame of processing; the interface system calls it in the Input phase.
    void Process();

private:
    void AppendUIHits(Vec2 screen, std::vector<RaycastResult>& hits, bool firstOnly) const;
    void ProcessPointer(PointerEventData& data, Vec2 position, const RaycastResult& hit, bool pressed, bool released);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void ProcessKeys();
    void HandleEnterExit(PointerEventData& data, GameObject* target);
    void DeselectIfSelectionChanged(GameObject* current);
    void Release(PointerEventData& data);

    Engine& engine;
    UISystem& ui;
    std::map<int, PointerEventData> pointers;
    Ref<GameObject> selected;
};

}  // namespace engine
