/*
 * Derives an element's rect and placement from its anchors, pivot and size delta whenever asked,
 * reading the parent's rect each time, so a parent's resize reaches its children without a notice.
 * The inherited `localPosition` holds the offset from the anchor reference point, not the position
 * in the parent; LocalPosition and SetLocalPosition convert between the two. Where a root canvas
 * sits on the same object, the canvas supplies size and placement instead.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {

// If `canvasHere` were copied, the clone would take its size from the original's canvas.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      sizeDelta(other.sizeDelta) {}  // the copy's own canvas links itself

void RectTransform::Awake() {
    if (Canvas* c = GetGameObject().GetComponent<Canvas>()) canvasHere = Ref<Canvas>(c);
}

void RectTransform::SetCanvasHere(Canvas* canvas) { canvasHere = Ref<Canvas>(canvas); }

RectTransform* RectOf(const GameObject& object) { return ObjectCast<RectTransform>(&object.GetTransform()); }

// A nested canvas does not drive its rect, which then follows its anchors like any other.
const Canvas* RectTransform::DrivingCanvas() const {
    const Canvas* c = canvasHere.Get();
    return c && c->IsRootCanvas() ? c : nullptr;
}

// Without a parent rect the result is empty, so anchors add nothing and `sizeDelta` alone is the
// size.
Rect RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    if (!parent) return {};
    RectTransform* p = RectOf(*parent);
    return p ? p->GetRect() : Rect{};
}

// The origin is the pivot. For a parent 200 wide, anchors 0.25 to 0.75 and a size delta of -20,
// the width is 100 - 20 = 80, and a pivot of 0.5 puts x at -40.
Rect RectTransform::GetRect() const {
    Vec2 size;
    if (const Canvas* c = DrivingCanvas()) {
        size = c->CanvasSize();
    } else {
        Rect parent = ParentRect();
        size = {parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The point between the anchors at the pivot's fraction, in the parent's space: anchors 0 and 1
// with pivot 0.5 give the parent's middle.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    float fx = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float fy = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {parent.x + parent.width * fx, parent.y + parent.height * fy};
}

Vec3 RectTransform::LocalPosition() const {
    if (DrivingCanvas()) {
        Affine2D m = LocalMatrix();
        return {m.tx, m.ty, m.tz};
    }
    Vec2 ref = AnchorReference(ParentRect());
    return {ref.x + localPosition.x, ref.y + localPosition.y, localPosition.z};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    if (DrivingCanvas()) return;  // the screen places a root canvas
    Vec2 ref = AnchorReference(ParentRect());
    localPosition = {p.x - ref.x, p.y - ref.y, p.z};
}

Affine2D RectTransform::LocalMatrix() const {
    // In this branch the element's own rotation, scale and x/y offset have no effect; only its z
    // is used.
    if (const Canvas* c = DrivingCanvas()) {
        // World = screen pixels: the pivot sits at its fraction of the screen, scaled by the
        // canvas scale; whatever lies above the canvas is undone.
        Vec2 screen = c->ScreenSize();
        float s = c->ScaleFactor();
        Affine2D world = Affine2D::FromTrs({pivot.x * screen.x, pivot.y * screen.y, localPosition.z}, 0, {s, s, 1});
        return ParentToWorld().Inverse() * world;
    }
    Vec2 ref = AnchorReference(ParentRect());
    return Affine2D::FromTrs({ref.x + localPosition.x, ref.y + localPosition.y, localPosition.z}, localRotation,
                             localScale);
}

// The rect's lower-left corner measured from the lower-left anchor point; the anchor terms cancel,
// leaving only these fields.
Vec2 RectTransform::OffsetMin() const {
    return {localPosition.x - sizeDelta.x * pivot.x, localPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    return {localPosition.x + sizeDelta.x * (1 - pivot.x), localPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and leaves the upper-right where it is. Raising x by 10 with pivot
// 0.5 takes 10 off the size and moves the pivot by 5.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 change = value - OffsetMin();
    sizeDelta = sizeDelta - change;
    localPosition.x += change.x * (1 - pivot.x);
    localPosition.y += change.y * (1 - pivot.y);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 change = value - OffsetMax();
    sizeDelta = sizeDelta + change;
    localPosition.x += change.x * pivot.x;
    localPosition.y += change.y * pivot.y;
}

// Solves GetRect's size formula for `sizeDelta`: 150 in a parent 200 wide with anchors 0 and 1
// gives -50. The offset is untouched, so the rect grows or shrinks around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Rect parent = ParentRect();
    if (axis == RectAxis::Horizontal)
        sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
}

// Both anchors on this axis collapse onto the edge, so the element stops stretching there; the
// other axis keeps its settings. Right edge, inset 10, size 100 and pivot 0.5 give -10 - 50 = -60,
// which puts the right side at -10.
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
    bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
    float anchor = fromEnd ? 1.0f : 0.0f;
    if (horizontal) {
        anchorMin.x = anchorMax.x = anchor;
        sizeDelta.x = size;
        localPosition.x = fromEnd ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = anchor;
        sizeDelta.y = size;
        localPosition.y = fromEnd ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
    }
}

// Order is lower-left, upper-left, upper-right, lower-right in local space.
std::array<Vec3, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    Affine2D m = LocalToWorld();
    return {m.Apply({r.XMin(), r.YMin(), 0}), m.Apply({r.XMin(), r.YMax(), 0}), m.Apply({r.XMax(), r.YMax(), 0}),
            m.Apply({r.XMax(), r.YMin(), 0})};
}

// Bounds along the world axes, so for a rotated element they are larger than the element.
Rect RectTransform::WorldRect() const {
    auto corners = WorldCorners();
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Tests in local space, so a rotated element is matched by its real shape and not by WorldRect's
// bounds. A zero determinant has no inverse and must return first.
bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    Affine2D m = LocalToWorld();
    if (m.Determinant() == 0) return false;  // a zero scale hides the element
    Vec3 local = m.Inverse().Apply({world.x, world.y, 0});
    return GetRect().Contains(local.XY());
}

}  // namespace engine
