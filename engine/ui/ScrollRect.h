#pragma once
// ScrollRect: moves its content rect inside its viewport (its own rect when no viewport is
// set) by dragging and by the wheel, along the axes it allows.
//
// After a drag the content keeps moving with its velocity, slowing by `decelerationRate` per
// second (inertia). Elastic movement lets the content be pulled past the viewport's edges
// with growing resistance and springs it back over about `elasticity` seconds; clamped
// movement never lets it past; unrestricted movement has no edges. The motion runs on the
// unscaled frame time, so it does not depend on the game's time scale, and for the same input
// and frame times it ends at the same place.
//
// The normalised position is 0..1 per axis: 0 shows the content's left (bottom) end, 1 its
// right (top) end. `onValueChanged` tells it whenever the content or the bounds moved.

#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class MovementType {
    Unrestricted,
    Elastic,
    Clamped
};

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Canvas units one wheel step moves.
    static constexpr float kWheelStep = 60;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;

    UIEvent<Vec2> onValueChanged;
    UIEvent<> onBeginDrag;
    UIEvent<> onEndDrag;

    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 v) { velocity = v; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 value) {
        SetNormalizedPosition(value.x, 0);
        SetNormalizedPosition(value.y, 1);
    }
    float HorizontalNormalizedPosition() const { return NormalizedAlong(0); }
    float VerticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    // The content's and the viewport's bounds in the viewport's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void RemapReferences(const CloneContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* ViewRect() const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    // How far the content must move to sit within the viewport after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    bool LocalCursor(Vec2 screen, Vec2& local) const;
    void UpdatePrevData();

    Vec2 velocity;
    bool dragging = false;
    bool scrolling = false;
    Vec2 pointerStartLocalCursor;
    Vec2 contentStartPosition;
    Vec2 prevPosition;
    Rect prevContentBounds, prevViewBounds;
};

}  // namespace engine
