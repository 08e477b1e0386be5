#pragma once
// What the event system tells interface elements and world objects. A component takes an
// event by deriving from its handler interface; the event goes to the first object, from the
// hit object up through its parents, that has an active and enabled component taking it, and
// to every such component on that object.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

enum class PointerButton {
    Left = 0,
    Right = 1,
    Middle = 2
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    bool isUI = false;       // an interface graphic; otherwise a world collider
    int sortingOrder = 0;    // the canvas order (interface hits)
    int depth = 0;           // draw position within the interface (later is on top)
    float distance = 0;      // from the camera (world hits)
    Vec2 screenPosition;
    Vec3 worldPosition;      // world hits: the point in the world
    bool IsValid() const { return gameObject.Get() != nullptr; }
};

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
    // Touches use their finger id (0 and up); the mouse buttons -1 left, -2 right, -3 middle.
    static constexpr int kMouseLeft = -1, kMouseRight = -2, kMouseMiddle = -3;

    int pointerId = kMouseLeft;
    PointerButton button = PointerButton::Left;
    Vec2 position;       // screen pixels
    Vec2 delta;          // since the last frame
    Vec2 pressPosition;  // where the press began
    Ref<GameObject> pointerEnter;    // the object under the pointer
    Ref<GameObject> pointerPress;    // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit by the press
    Ref<GameObject> pointerDrag;     // the drag handler: it keeps the pointer until release
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // seconds since start-up
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    // `data.delta` holds the wheel steps in y.
    virtual void OnScroll(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& data) = 0;
};
// Every frame, to the selected object (an input field reads its keys here).
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& data) = 0;
};
// The confirm key (Return) on the selected object, when nothing else used it.
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& data) = 0;
};

namespace ExecuteEvents {
// The first object from `start` upwards with an active, enabled component implementing H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent()) {
        for (const auto& c : o->Components())
            if (c->IsAlive() && c->IsActiveAndEnabled() && ObjectCast<H>(c.get())) return o;
    }
    return nullptr;
}

// Calls `fn` on every active, enabled H of `target`; false when there is none.
template <class H, class Fn>
bool Execute(GameObject* target, Fn fn) {
    if (!target || !target->IsAlive()) return false;
    Ref<GameObject> alive(target);
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components())
        if (c->IsAlive() && c->IsActiveAndEnabled() && ObjectCast<H>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;  // a handler before it may have removed it
        try {
            fn(*ObjectCast<H>(c));
        } catch (...) {
            LogException(std::current_exception(), "interface event handler on \"" + target->Name() + "\"");
        }
    }
    return !handlers.empty();
}

// Execute on GetEventHandler<H>(start); returns the object that took it, or null.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn fn) {
    GameObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, fn);
    return target;
}
}  // namespace ExecuteEvents

}  // namespace engine
