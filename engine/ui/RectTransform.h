#pragma once
// RectTransform: the placement of an interface element as a rectangle within its parent's
// rectangle. Units are canvas units (the reference resolution's pixels, see Canvas).
//
// - Anchors (min, max: fractions 0..1 of the parent's rectangle) give the area the element
//   hangs on: equal anchors are a point, different anchors stretch with the parent.
// - The size is the anchored area's size plus `sizeDelta`.
// - The pivot (fractions of the own rectangle) is the point that the anchored position places
//   and about which the element rotates and scales.
// - The anchored position is the pivot's offset from the anchor reference point (the anchors'
//   point that the pivot's fractions pick out of the anchored area).
//
// The anchored position is what is kept: the local position is derived from it and from the
// parent's rectangle on every read, so an element follows its parent's size and survives a
// change of parent. Setting the local position (tweens, SetPosition) moves the anchored
// position accordingly; z is kept as it is.
//
// The rectangle of a root canvas is driven by the screen (Canvas): it covers the screen in
// canvas units, and the canvas's world space is the screen's pixel space.

#include <array>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class Canvas;

enum class RectAxis {
    Horizontal = 0,
    Vertical = 1
};
enum class RectEdge {
    Left,
    Right,
    Top,
    Bottom
};

class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 Pivot() const { return pivot; }
    Vec2 AnchoredPosition() const { return {localPosition.x, localPosition.y}; }
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(Vec2 value) { anchorMin = value; }
    void SetAnchorMax(Vec2 value) { anchorMax = value; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void SetPivot(Vec2 value) { pivot = value; }
    void SetAnchoredPosition(Vec2 value) {
        localPosition.x = value.x;
        localPosition.y = value.y;
    }
    void SetSizeDelta(Vec2 value) { sizeDelta = value; }

    // Corners relative to the anchors: the lower-left corner from the lower-left anchor and
    // the upper-right corner from the upper-right anchor.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);

    // The rectangle in local space (the pivot at the origin).
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    // Sets the size along one axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Hangs the element on one edge of the parent: `inset` from that edge, `size` long.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // World corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> WorldCorners() const;
    // The axis-aligned bounds of the world corners; for an element on a canvas, screen pixels.
    Rect WorldRect() const;
    // Whether a world point (a screen point for canvas elements) falls in the rectangle.
    bool ContainsWorldPoint(Vec2 world) const;

    // The parent's rectangle, or an empty one at the origin when the parent is not a rect.
    Rect ParentRect() const;

    Vec3 LocalPosition() const override;
    void SetLocalPosition(Vec3 p) override;
    Affine2D LocalMatrix() const override;

    // The canvas on this object (set by the canvas itself).
    Canvas* CanvasHere() const { return canvasHere.Get(); }
    void SetCanvasHere(Canvas* canvas);

protected:
    void Awake() override;

private:
    // Position of the anchor reference point in the parent's local space.
    Vec2 AnchorReference(const Rect& parent) const;
    // The canvas that drives this rect (a root canvas on this object), or null.
    const Canvas* DrivingCanvas() const;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Ref<Canvas> canvasHere;
};

// The object's rect transform, or null when it has a plain transform.
RectTransform* RectOf(const GameObject& object);
inline RectTransform* RectOf(const Component& component) { return RectOf(component.GetGameObject()); }

}  // namespace engine
