#pragma once
// Scroller: a position in item units (0 = the first item at the selection place, 1 = the
// second ...) that the player drags and flicks and code scrolls. It drives the carousels: the
// view lays its cells out from the position on every change.
//
// A drag moves the position by the pointer's travel ÷ `scrollSensitivity` (canvas units per
// item; the rect's length along the axis when 0), dragging towards the start showing later
// items. After the release the position keeps its velocity, slowed by `decelerationRate` per
// second; once slower than `snap.velocityThreshold` items per second it snaps to the nearest
// whole item over `snap.duration` with `snap.easing`. Without looping the position is held
// within 0 .. count − 1: elastically (pulled past an end with growing resistance and sprung
// back after the release) or clamped. With `loop` it runs freely; views wrap it by the count.
//
// All motion runs on the unscaled frame time, so the same input and frame times give the
// same positions, bit for bit.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/anim/Ease.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIEvent.h"

namespace game {

enum class ScrollDirection {
    Horizontal,
    Vertical
};

// `index` wrapped into 0 .. count − 1 (-1 is the last item); 0 when there are no items.
int32_t CircularIndex(int32_t index, int32_t count);

struct ScrollerSnap {
    bool enable = true;
    float velocityThreshold = 0.5f;  // items per second
    float duration = 0.3f;           // seconds
    engine::Ease easing = engine::Ease::OutCubic;
};

class Scroller : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IScrollHandler {
public:
    ScrollDirection scrollDirection = ScrollDirection::Horizontal;
    engine::MovementType movementType = engine::MovementType::Elastic;
    float elasticity = 0.1f;  // seconds of the spring back
    float scrollSensitivity = 0;
    bool inertia = true;
    float decelerationRate = 0.03f;
    ScrollerSnap snap;
    bool draggable = true;
    bool loop = false;

    // Told every new position.
    engine::UIEvent<float> onValueChanged;
    // Told the item a scroll is heading for (after wrapping or clamping into the count).
    engine::UIEvent<int32_t> onSelectionChanged;

    float Position() const { return currentPosition; }
    int32_t TotalCount() const { return totalCount; }
    void SetTotalCount(int32_t count) { totalCount = count < 0 ? 0 : count; }
    float Velocity() const { return velocity; }
    bool IsDragging() const { return dragging; }
    bool IsScrolling() const { return autoScroll.has_value(); }

    // Sets the position at once (no selection report).
    void SetPosition(float position) { UpdatePosition(position, true); }
    // Sets the position at once and reports the selection of that item.
    void JumpTo(int32_t index);
    // Scrolls to `position` over `duration` seconds; the selection of the destination is
    // reported at the start, `onComplete` runs when it arrives (not when a drag interrupts).
    void ScrollTo(float position, float duration, engine::Ease easing = engine::Ease::OutCubic,
                  std::function<void()> onComplete = {});
    void StopMovement();

    // Stores the position and tells the listeners. Subclasses watch the position here.
    virtual void UpdatePosition(float position, bool updateScrollbar);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnScroll(engine::PointerEventData& data) override;

protected:
    void Update() override;

private:
    struct AutoScroll {
        float from = 0, to = 0, duration = 0, elapsed = 0;
        engine::Ease easing = engine::Ease::OutCubic;
        std::function<void()> onComplete;
        bool elastic = false;  // a spring back, which reports no selection
    };
    float Sensitivity() const;
    float Along(engine::Vec2 v) const { return scrollDirection == ScrollDirection::Horizontal ? v.x : v.y; }
    bool LocalPoint(engine::Vec2 screen, float& out) const;
    // How far `position` lies outside 0 .. count − 1 (0 inside, or when looping).
    float OverEnd(float position) const;
    int32_t DestinationIndex(float position) const;
    void UpdateSelection(int32_t index) { onSelectionChanged.Fire(index); }
    void StartSnapOrSpring();

    float currentPosition = 0;
    int32_t totalCount = 0;
    float velocity = 0;
    bool dragging = false;
    bool hold = false;  // a press stopped the motion; released without a drag it snaps
    float dragStartPointer = 0;
    float dragStartPosition = 0;
    float prevPosition = 0;
    std::optional<AutoScroll> autoScroll;
};

}  // namespace game
