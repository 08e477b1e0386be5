/*
 * Moves a content rect under a view from pointer input and, once a frame, from its own velocity.
 * Dragging and the wheel set the anchored position at once; LateUpdate then springs or glides the
 * content, measures the speed of a running drag and reports changes. CalculateOffset serves all of
 * these as the one test of how far the content is past an edge, working on bounds in the view's
 * local space. The values kept by UpdatePrevData are the basis for both the drag speed and the
 * change report.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Resistance when the content is pulled `overStretching` past an edge of a view `viewSize`
// long: the content follows less and less, never more than the view's length.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    // In a view 100 long, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5; the result nears
    // 100 only for endless pulls.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target` (the standard closed form of a smoothing
// filter): moves `current` and updates `velocity`, never overshooting the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or crossed the target; the content then stops there with zero
    // velocity instead of swinging back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectOf(*this);
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* view = ViewRect();
    return view ? view->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* view = ViewRect();
    if (!c || !view) return {};
    Affine2D toView = view->LocalToWorld().Inverse() * c->LocalToWorld();
    Rect r = c->GetRect();
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    // All four corners are needed, because under rotation any of them can become an extreme in the
    // view's space.
    for (Vec2 p : {r.Min(), r.Max(), Vec2{r.XMin(), r.YMax()}, Vec2{r.XMax(), r.YMin()}}) {
        Vec3 q = toView.Apply({p.x, p.y, 0});
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    // A content smaller than the view counts as view-sized, placed by its pivot, so that it
    // rests where its pivot says instead of anywhere.
    Rect vb = ViewBounds();
    Vec2 pivot = c->Pivot();
    Vec2 size{x1 - x0, y1 - y0};
    Vec2 centre{(x0 + x1) / 2, (y0 + y1) / 2};
    // Grows the box about its pivot point. For a view from -50 to 50 and a 40 wide content with
    // pivot 0 at -50, the excess is 60 and the centre moves from -30 to 0, so the box matches the
    // view and needs no correction.
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(vb.Size(), axis) - At(size, axis);
        if (excess > 0) {
            At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(vb.Size(), axis);
        }
    }
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect c = ContentBounds();
    Rect v = ViewBounds();
    // With the view at 0..100 and the content at 0..300, a delta of 20 opens a gap on the left and
    // gives -20; a delta of -220 puts the right edge at 80 and gives 20. ContentBounds is at least
    // view-sized, so both edges cannot show a gap together. The small thresholds ignore rounding.
    if (horizontal) {
        float minOffset = v.XMin() - (c.XMin() + delta.x);
        float maxOffset = v.XMax() - (c.XMax() + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = v.YMin() - (c.YMin() + delta.y);
        float maxOffset = v.YMax() - (c.YMax() + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 now = c->AnchoredPosition();
    // An axis that may not scroll keeps its present coordinate, whatever the caller worked out for
    // it.
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (position != now) c->SetAnchoredPosition(position);
}

float ScrollRect::NormalizedAlong(int axis) const {
    Rect c = ContentBounds(), v = ViewBounds();
    float contentSize = At(c.Size(), axis), viewSize = At(v.Size(), axis);
    float contentMin = At(c.Min(), axis), viewMin = At(v.Min(), axis);
    // Nothing is hidden here, and the division below would have a zero divisor.
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(value)) return;
    Rect cb = ContentBounds(), vb = ViewBounds();
    float hidden = At(cb.Size(), axis) - At(vb.Size(), axis);
    // With 200 units hidden and the view starting at 0, a value of 0.25 puts the content's start
    // at -50. Values outside 0..1 are not clamped and place it past an edge.
    float wantedMin = At(vb.Min(), axis) - value * hidden;
    Vec2 position = c->AnchoredPosition();
    float moved = At(position, axis) + wantedMin - At(cb.Min(), axis);
    if (std::fabs(moved - At(position, axis)) > 0.01f) {
        At(position, axis) = moved;
        c->SetAnchoredPosition(position);
        At(velocity, axis) = 0;
    }
}

bool ScrollRect::LocalCursor(Vec2 screen, Vec2& local) const {
    RectTransform* view = ViewRect();
    if (!view) return false;
    Affine2D m = view->LocalToWorld();
    // A view scaled to zero has no inverse; `local` is then left unset, so callers must check the
    // result.
    if (m.Determinant() == 0) return false;
    local = m.Inverse().Apply({screen.x, screen.y, 0}).XY();
    return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
    if (!LocalCursor(data.position, pointerStartLocalCursor)) return;
    // OnDrag works from this start and not from the previous event, so edge corrections do not add
    // up during a drag.
    contentStartPosition = content->AnchoredPosition();
    dragging = true;
    onBeginDrag.Fire();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging || data.button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
    Vec2 cursor;
    if (!LocalCursor(data.position, cursor)) return;
    Vec2 position = contentStartPosition + (cursor - pointerStartLocalCursor);
    Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position = position + offset;
    // The offset has put the content exactly on the edge; this lets it out again by the damped
    // amount. Pulled 100 past the left edge of a 100 wide view, the offset is -100 and the content
    // rests about 35.5 past the edge.
    if (movementType == MovementType::Elastic) {
        Rect v = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !dragging) return;
    dragging = false;
    onEndDrag.Fire();
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content) return;
    // Wheel up (positive steps) shows what lies above: the content moves down.
    Vec2 delta{0, -data.delta.y};
    if (!vertical && horizontal) delta = {data.delta.y, 0};
    Vec2 position = content->AnchoredPosition() + delta * (kWheelStep * scrollSensitivity);
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    scrolling = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    if (UISystem* ui = UISystem::Current()) ui->EnsureLayout();
    Engine* engine = Engine::Current();
    float dt = engine ? engine->UnscaledDeltaTime() : 0;
    Vec2 offset = CalculateOffset({});
    if (!dragging && dt > 0 && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(velocity, axis);
                float smooth = scrolling ? elasticity * 3 : elasticity;
                float now = At(c->AnchoredPosition(), axis);
                // The offset leads from the present position to the edge, so their sum is the
                // spring's target. After a wheel step the spring takes three times as long.
                At(position, axis) = SmoothDamp(now, now + At(offset, axis), speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity, axis) = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at a rate of 0.135,
                // 1000 units per second fall to 135 after one second, however many frames that
                // takes.
                At(velocity, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity, axis)) < 1) At(velocity, axis) = 0;
                At(position, axis) += At(velocity, axis) * dt;
            } else {
                At(velocity, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position = position + CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Must run before UpdatePrevData, as it needs the last frame's position. The blend smooths
    // uneven pointer movement: a frame of 0.02 s takes in 20% of the new speed, one of 0.1 s or
    // more all of it. The result carries the glide after release.
    if (dragging && inertia && dt > 0) {
        Vec2 fresh = (c->AnchoredPosition() - prevPosition) * (1 / dt);
        float t = std::min(dt * 10, 1.0f);
        velocity = velocity + (fresh - velocity) * t;
    }
    if (ViewBounds() != prevViewBounds || ContentBounds() != prevContentBounds || c->AnchoredPosition() != prevPosition) {
        // The snapshot is taken after the event, so content moved by a listener during the call is
        // not reported again next frame.
        onValueChanged.Fire(NormalizedPosition());
        UpdatePrevData();
    }
    scrolling = false;
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.Get()) prevPosition = c->AnchoredPosition();
    prevViewBounds = ViewBounds();
    prevContentBounds = ContentBounds();
}

void ScrollRect::OnEnable() { UpdatePrevData(); }

void ScrollRect::OnDisable() {
    // A drag cut short here cannot resume: OnDrag ignores events until OnBeginDrag sets the flag
    // again.
    dragging = false;
    scrolling = false;
    velocity = {};
}

void ScrollRect::RemapReferences(const CloneContext& context) {
    content = context.Remap(content);
    viewport = context.Remap(viewport);
}

}  // namespace engine
