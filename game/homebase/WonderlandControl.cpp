/*
 * Turns pointer, touch and wheel input into a zoom on the control's own transform and a position
 * for its content child. The drag handlers move the content directly, while LateUpdate does the
 * rest once a frame: pinch and wheel zoom, the glide after a release and the animated move begun
 * by MoveViewTo. They share contentBounds and viewBounds, which UpdateBounds has to refresh after
 * a change of scale or position and before CalculateOffset is asked for a correction. scaleMode
 * shuts out the drag handlers while two fingers are down.
 */
#include "game/homebase/WonderlandControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/core/Game.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The tolerance is on the squared distance, so points less than 0.00001 units apart count as
// equal.
bool Same(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}
bool Same(const Box& a, const Box& b) { return Same(a.center, b.center) && Same(a.size, b.size); }
float Length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
bool IsZero(engine::Vec2 v) { return v.x == 0 && v.y == 0; }

}  // namespace

engine::Vec2 WonderlandControl::ContentPosition() const {
    return content ? content->LocalPosition().XY() : engine::Vec2{};
}

void WonderlandControl::SetContentPosition(engine::Vec2 p) {
    if (!content) return;
    content->SetLocalPosition({p.x, p.y, content->LocalPosition().z});
}

// Without a main camera 100 pixels count as one world unit. The inverse transform takes the zoom
// out again, so a finger's path is measured in map units at any scale.
engine::Vec2 WonderlandControl::ScreenToLocal(engine::Vec2 screen) const {
    engine::Vec3 world{screen.x / 100.0f, screen.y / 100.0f, 0};
    if (engine::Camera* camera = engine::Camera::Main()) world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return GetTransform().InverseTransformPoint(world).XY();
}

void WonderlandControl::OnPointerDown(engine::PointerEventData&) {
    if (scaleMode) return;
    if (Wonderland* scene = Game::Instance().Get<Wonderland>()) scene->ClearOp();
}

// A glide in progress stops at the press, before it is known whether a drag follows.
void WonderlandControl::OnInitializePotentialDrag(engine::PointerEventData&) { velocity = {}; }

void WonderlandControl::OnBeginDrag(engine::PointerEventData& data) {
    if (scaleMode) return;
    UpdateBounds();
    pointerStartLocalCursor = ScreenToLocal(data.position);
    contentStartPosition = ContentPosition();
    dragging = true;
}

void WonderlandControl::OnDrag(engine::PointerEventData& data) {
    if (scaleMode || !dragging) return;
    const engine::Vec2 pointer = ScreenToLocal(data.position);
    UpdateBounds();
    // Measured from the start of the drag and not from the last event: a finger that runs past the
    // map's edge and comes back finds the same map point under it again.
    const engine::Vec2 wanted = contentStartPosition + (pointer - pointerStartLocalCursor);
    // The argument is a step from the present position, because contentBounds still describes the
    // content before the move.
    SetContentPosition(wanted + CalculateOffset(wanted - ContentPosition()));
    UpdateBounds();
}

void WonderlandControl::OnEndDrag(engine::PointerEventData&) {
    if (scaleMode) return;
    dragging = false;
}

void WonderlandControl::MoveViewTo(engine::Vec2 position) {
    UpdateBounds();
    // The target is corrected before the move begins; UpdateViewPos writes the steps in between
    // without a correction of its own.
    viewTargetPos = position + CalculateOffset(position - ContentPosition());
    viewPos = ContentPosition();
    speed = 0;
    maxSpeed = 5000;
    viewMoving = true;
}

void WonderlandControl::UpdateBounds() {
    // Zooming in shrinks the part of the map that is visible: at scale 2 a view of 12.42 by 22.08
    // covers 6.21 by 11.04 local units.
    viewBounds = Box{{0, 0}, viewRectSize * (1.0f / scale)};
    contentBounds = GetBounds();
}

Box WonderlandControl::GetBounds() const {
    if (!content) return Box{};
    return Box{ContentPosition(), contentRectSize};
}

// Returns the correction that makes the content cover the view again after a move by delta, zero
// on an axis that needs none. For content 20 wide centred at x = 5, the left edge is at -5 while
// the view begins at -6.21, so the offset is -1.21. One edge per axis is corrected, which suffices
// while the content is at least as large as the view.
engine::Vec2 WonderlandControl::CalculateOffset(engine::Vec2 delta) const {
    engine::Vec2 offset;
    const engine::Vec2 contentMin = contentBounds.Min() + delta;
    const engine::Vec2 contentMax = contentBounds.Max() + delta;
    const engine::Vec2 viewMin = viewBounds.Min();
    const engine::Vec2 viewMax = viewBounds.Max();
    if (contentMin.x > viewMin.x)
        offset.x = viewMin.x - contentMin.x;
    else if (contentMax.x < viewMax.x)
        offset.x = viewMax.x - contentMax.x;
    // y grows upwards: the top edge is the max.
    if (contentMax.y < viewMax.y)
        offset.y = viewMax.y - contentMax.y;
    else if (contentMin.y > viewMin.y)
        offset.y = viewMin.y - contentMin.y;
    return offset;
}

void WonderlandControl::FitBounds(engine::Vec2 position) {
    UpdateBounds();
    SetContentPosition(position + CalculateOffset(position - ContentPosition()));
}

// Leaves the position and the bounds alone, so a caller has to follow it with FitBounds: zooming
// out can bring an edge of the map into view.
void WonderlandControl::UpdateScale(float newScale) {
    newScale = std::clamp(newScale, MIN_SCALE, MAX_SCALE);
    if (newScale == scale) return;
    scale = newScale;
    GetTransform().SetLocalScale({scale, scale, 1});
}

void WonderlandControl::FitScreen() {
    oldScreenWidth = static_cast<float>(engine::Screen::Width());
    oldScreenHeight = static_cast<float>(engine::Screen::Height());
    float height = 22.08f;
    // 0.5625 is 9:16. The width stays fixed and the height grows with the screen: 1080 by 2340
    // pixels give 2340 * 12.42 / 1080 = 26.91 units.
    if (oldScreenHeight > 0 && oldScreenWidth / oldScreenHeight < 0.5625f)
        height = oldScreenHeight * 12.42f / oldScreenWidth;
    viewRectSize = {12.42f, height};
}

void WonderlandControl::UpdatePrevData() {
    prevPosition = ContentPosition();
    prevContentBounds = contentBounds;
    prevViewBounds = viewBounds;
}

void WonderlandControl::UpdateMoveView() {
    auto* engine = engine::Engine::Current();
    const float dt = engine ? engine->DeltaTime() : 0;
    const float distance = Length(viewTargetPos - viewPos);
    // The braking distance at 60 frames a second: from speed 60, losing 6 a frame takes 10 frames
    // at about 30 units per second, or 5 units, and (60 / 6)² * 0.05 is 5. The floor of 0.01 keeps
    // the view moving until it arrives. Speed changes per call, not per second.
    if (distance <= (speed / 6) * (speed / 6) * 0.05f)
        speed = std::max(speed - 6, 0.01f);
    else if (speed < maxSpeed)
        speed += 6;
    // The time left at the present speed. With 3 units to go at speed 60 it is 0.05 s, so a frame
    // of 0.02 s covers 40% of the way; a frame at least that long lands exactly on the target.
    const float t = speed > 0 ? distance / speed : 0;
    if (dt >= t) {
        viewPos = viewTargetPos;
        viewMoving = false;
    } else {
        viewPos = viewPos + (viewTargetPos - viewPos) * (dt / t);
    }
    UpdateViewPos();
}

void WonderlandControl::UpdateViewPos() { SetContentPosition(viewPos); }

void WonderlandControl::LateUpdate() {
    if (!content) return;
    if (static_cast<float>(engine::Screen::Width()) != oldScreenWidth ||
        static_cast<float>(engine::Screen::Height()) != oldScreenHeight)
        FitScreen();
    auto& input = engine::Input::Current();
    bool wheelMoved = false;
    if (input.MouseWheel() != 0) {
        UpdateScale(scale + input.MouseWheel());
        wheelMoved = true;
    }
    if (input.TouchCount() >= 2) {
        const auto t0 = input.GetTouch(0);
        const auto t1 = input.GetTouch(1);
        if (t0 && t1) {
            const engine::Vec2 centre = (t0->position + t1->position) * 0.5f;
            const float d = Length(t0->position - t1->position);
            // The first frame with two fingers only records their distance and centre, so the zoom
            // starts without a jump. Dragging ends here and needs a new OnBeginDrag to resume.
            if (!scaleMode) {
                scaleMode = true;
                dragging = false;
                prevScaleLength = d;
                prevScaleCenterPos = centre;
                velocity = {};
            } else {
                // Zoom follows the ratio of finger distances: from 200 to 220 pixels at scale 1.5
                // gives 1.65. It comes before the conversions below, so both centres are measured
                // at the new scale.
                if (prevScaleLength > 0) UpdateScale(d * scale / prevScaleLength);
                prevScaleLength = d;
                const engine::Vec2 p = ScreenToLocal(centre);
                const engine::Vec2 q = ScreenToLocal(prevScaleCenterPos);
                UpdateBounds();
                FitBounds(p - q + ContentPosition());
                prevScaleCenterPos = centre;
            }
        }
    } else {
        scaleMode = false;
        UpdateBounds();
        auto* engine = engine::Engine::Current();
        const float dt = engine ? engine->UnscaledDeltaTime() : 0;
        const engine::Vec2 offset = CalculateOffset({});
        engine::Vec2 position = ContentPosition();
        // A non-zero offset lets this run even at rest, which pulls the map back over the view
        // after the screen's shape has changed.
        if (!dragging && (!IsZero(offset) || !IsZero(velocity))) {
            for (float* v : {&velocity.x, &velocity.y}) {
                if (inertia) {
                    *v *= std::pow(decelerationRate, dt);
                    if (std::fabs(*v) < 1) *v = 0;
                } else {
                    *v = 0;
                }
            }
            position = position + velocity * dt;
            // The clamp also stops the glide at an edge of the map.
            const engine::Vec2 clamp = CalculateOffset(position - ContentPosition());
            if (clamp.x != 0) velocity.x = 0;
            if (clamp.y != 0) velocity.y = 0;
            position = position + clamp;
            if (!IsZero(velocity) || !IsZero(clamp)) SetContentPosition(position);
        }
        // The wheel changed the scale earlier in this frame, and the position is fitted to it
        // here.
        if (wheelMoved) FitBounds(ContentPosition());
        // While dragging, velocity follows the measured speed of the content, moving 20% of the
        // way towards it in a frame of 0.02 s; the release then glides on with it. prevPosition
        // must still be the earlier position, so UpdatePrevData comes later.
        if (dragging && inertia && dt > 0) {
            const engine::Vec2 wanted = (ContentPosition() - prevPosition) * (1.0f / dt);
            velocity = velocity + (wanted - velocity) * std::clamp(dt * 10, 0.0f, 1.0f);
        }
        UpdateBounds();
        if (!Same(viewBounds, prevViewBounds) || !Same(contentBounds, prevContentBounds) ||
            !Same(ContentPosition(), prevPosition))
            UpdatePrevData();
        if (viewMoving) UpdateMoveView();
    }
    // Done last, when the content has its final position for the frame.
    if (auto* screen = UIManager::Instance().GetUI<UIWonderland>()) {
        screen->UpdateBuildingOpPos();
        screen->UpdateBuildingCollect();
    }
}

}  // namespace game
