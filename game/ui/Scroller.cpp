/*
 * Turns presses, drags, wheel steps and calls from code into one position in item units, which
 * UpdatePosition stores and passes to the listeners. A drag writes the position directly, while a
 * scroll, snap or spring waits in `autoScroll` and a flick in `velocity`. Update advances these by
 * frame time: a running `autoScroll` comes first, then velocity sampling during a drag, then
 * coasting. A press or a new drag drops the running scroll together with its completion callback.
 */
#include "game/ui/Scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace game {

// Shifting by one before and after the remainder keeps negative multiples in range: for -5 of 5, 5
// + (-4 % 5) - 1 = 0, where 5 + (-5 % 5) would give 5.
int32_t CircularIndex(int32_t index, int32_t count) {
    if (count <= 0) return 0;
    if (index >= 0) return index % count;
    // The remainder takes the sign of the dividend: -1 → count − 1, -2 → count − 2 ...
    return count + ((index + 1) % count) - 1;
}

namespace {
// The part of a pull `over` items past an end that the position follows: less and less, never
// a whole item.
float Rubber(float over) {
    // One item past the end shows as 1 - 1 / 1.55, about 0.35; ten show as 1 - 1 / 6.5, about
    // 0.85.
    float sign = over < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(over) * 0.55f + 1)) * sign;
}
}  // namespace

// The result must stay above zero because OnDrag divides by it, hence the final fallback of 1.
float Scroller::Sensitivity() const {
    if (scrollSensitivity > 0) return scrollSensitivity;
    engine::RectTransform* rect = engine::RectOf(*this);
    float length = rect ? Along(rect->Size()) : 0;
    return length > 0 ? length : 1;
}

// Fails, leaving `out` untouched, when the rect's matrix cannot be inverted, as with a scale of
// zero; the drag then does not start, or that move is skipped.
bool Scroller::LocalPoint(engine::Vec2 screen, float& out) const {
    engine::RectTransform* rect = engine::RectOf(*this);
    if (!rect) {
        out = Along(screen);
        return true;
    }
    engine::Affine2D m = rect->LocalToWorld();
    if (m.Determinant() == 0) return false;
    out = Along(m.Inverse().Apply({screen.x, screen.y, 0}).XY());
    return true;
}

float Scroller::OverEnd(float position) const {
    if (loop || movementType == engine::MovementType::Unrestricted) return 0;
    float last = static_cast<float>(std::max(0, totalCount - 1));
    if (position < 0) return position;
    if (position > last) return position - last;
    return 0;
}

int32_t Scroller::DestinationIndex(float position) const {
    if (totalCount <= 0) return 0;
    auto nearest = static_cast<int32_t>(std::lround(position));
    if (loop) return CircularIndex(nearest, totalCount);
    return std::clamp(nearest, 0, totalCount - 1);
}

void Scroller::UpdatePosition(float position, bool /*updateScrollbar*/) {
    if (!std::isfinite(position)) return;
    currentPosition = position;
    onValueChanged.Fire(position);
}

// The position takes `index` as given, even outside the count; only the reported selection is
// wrapped or clamped.
void Scroller::JumpTo(int32_t index) {
    autoScroll.reset();
    velocity = 0;
    UpdatePosition(static_cast<float>(index), true);
    UpdateSelection(DestinationIndex(static_cast<float>(index)));
}

void Scroller::ScrollTo(float position, float duration, engine::Ease easing, std::function<void()> onComplete) {
    if (!std::isfinite(position)) return;
    // A looping carousel turns the short way to the same item.
    if (loop && totalCount > 0) {
        float count = static_cast<float>(totalCount);
        // With 10 items, going from 9 to 0 gives round(0.9) = 1 turn, so the target becomes 10:
        // one step forward instead of nine back.
        float turns = std::round((currentPosition - position) / count);
        position += turns * count;
    }
    velocity = 0;
    autoScroll = AutoScroll{currentPosition, position, std::max(0.0f, duration), 0, easing, std::move(onComplete), false};
    UpdateSelection(DestinationIndex(position));
    // A zero duration finishes here, so the position is set and `onComplete` has run before the
    // call returns.
    if (autoScroll->duration <= 0) Update();
}

void Scroller::StopMovement() {
    autoScroll.reset();
    velocity = 0;
}

void Scroller::StartSnapOrSpring() {
    float over = OverEnd(currentPosition);
    float last = static_cast<float>(std::max(0, totalCount - 1));
    // Snapping also brings back a position past an end, since its target is clamped; without snap,
    // only such a position moves and any other rests where it is.
    if (snap.enable) {
        float target = std::round(currentPosition);
        if (!loop && movementType != engine::MovementType::Unrestricted) target = std::clamp(target, 0.0f, last);
        ScrollTo(target, snap.duration, snap.easing);
        return;
    }
    velocity = 0;
    if (over != 0) {
        float target = std::clamp(currentPosition, 0.0f, last);
        // Set directly because ScrollTo would report a selection. The floor of 0.01 keeps the
        // duration positive when `elasticity` is 0.
        autoScroll = AutoScroll{currentPosition, target, std::max(0.01f, elasticity), 0, engine::Ease::OutCubic, {}, true};
    }
}

void Scroller::OnPointerDown(engine::PointerEventData& data) {
    if (!draggable || data.button != engine::PointerButton::Left) return;
    hold = true;
    velocity = 0;
    autoScroll.reset();
}

void Scroller::OnPointerUp(engine::PointerEventData& data) {
    if (!draggable || data.button != engine::PointerButton::Left) return;
    // The press may have stopped a scroll between two items, so it settles here; after a real
    // drag, OnEndDrag decides instead.
    if (hold && !dragging) StartSnapOrSpring();
    hold = false;
}

void Scroller::OnBeginDrag(engine::PointerEventData& data) {
    if (!draggable || data.button != engine::PointerButton::Left) return;
    if (!LocalPoint(data.position, dragStartPointer)) return;
    hold = false;
    dragging = true;
    autoScroll.reset();
    velocity = 0;
    // Each move is measured from this fixed start rather than added to the last one, so the
    // resistance past an end does not build up error.
    dragStartPosition = currentPosition;
    prevPosition = currentPosition;
}

void Scroller::OnDrag(engine::PointerEventData& data) {
    if (!dragging || data.button != engine::PointerButton::Left) return;
    float pointer = 0;
    if (!LocalPoint(data.position, pointer)) return;
    // Dragging towards the start brings later items in: the position grows.
    float position = dragStartPosition - (pointer - dragStartPointer) / Sensitivity();
    float over = OverEnd(position);
    if (over != 0) {
        // With five items, a pull to 5 has `over` 1 and `end` 4: elastic shows about 4.35, clamped
        // 4.
        float end = position - over;
        position = movementType == engine::MovementType::Elastic ? end + Rubber(over) : end;
    }
    UpdatePosition(position, true);
}

void Scroller::OnEndDrag(engine::PointerEventData& data) {
    if (!dragging || data.button != engine::PointerButton::Left) return;
    dragging = false;
    if (!inertia) velocity = 0;
    // A faster release keeps its velocity, and Update coasts with it until it is slow enough to
    // snap.
    if (OverEnd(currentPosition) != 0 || (snap.enable && std::fabs(velocity) < snap.velocityThreshold))
        StartSnapOrSpring();
}

void Scroller::OnScroll(engine::PointerEventData& data) {
    if (!draggable || dragging) return;
    // One wheel step is one item; up shows the earlier one.
    float target = std::round(currentPosition) - data.delta.y;
    if (!loop && movementType != engine::MovementType::Unrestricted)
        target = std::clamp(target, 0.0f, static_cast<float>(std::max(0, totalCount - 1)));
    ScrollTo(target, snap.duration, snap.easing);
}

void Scroller::Update() {
    engine::Engine* engine = engine::Engine::Current();
    float dt = engine ? engine->UnscaledDeltaTime() : 0;
    if (autoScroll) {
        AutoScroll& a = *autoScroll;
        a.elapsed += dt;
        float t = a.duration > 0 ? std::min(a.elapsed / a.duration, 1.0f) : 1.0f;
        UpdatePosition(a.from + (a.to - a.from) * engine::EaseValue(a.easing, t), true);
        // Tested again because a listener told of the position may have stopped the scroll.
        if (t >= 1 && autoScroll) {
            // Moved out and cleared before the call, so that the callback can start a new scroll
            // without losing it.
            auto done = std::move(autoScroll->onComplete);
            autoScroll.reset();
            velocity = 0;
            if (done) done();
        }
        return;
    }
    // Comes after the scroll branch, which must be able to finish a zero duration without frame
    // time; the code below divides by `dt`.
    if (dt <= 0) return;
    if (dragging) {
        if (inertia) {
            float fresh = (currentPosition - prevPosition) / dt;
            // Smooths the velocity over frames: a frame of 0.02 s takes a fifth of the difference,
            // one of 0.1 s or more all of it. Holding the pointer still therefore lets it fade
            // before the release.
            velocity += (fresh - velocity) * std::min(dt * 10, 1.0f);
        }
        prevPosition = currentPosition;
        return;
    }
    if (hold || velocity == 0) return;
    if (OverEnd(currentPosition) != 0) {
        StartSnapOrSpring();
        return;
    }
    // The rate is the share left after one second, so 0.03 slows 100 to 3 whatever the frame rate.
    velocity *= std::pow(decelerationRate, dt);
    // The decay alone would only approach zero, so a tiny remainder is cut off to end the motion.
    if (std::fabs(velocity) < 0.001f) velocity = 0;
    float position = currentPosition + velocity * dt;
    if (movementType == engine::MovementType::Clamped && !loop) {
        float clamped = std::clamp(position, 0.0f, static_cast<float>(std::max(0, totalCount - 1)));
        if (clamped != position) velocity = 0;
        position = clamped;
    }
    UpdatePosition(position, true);
    if (snap.enable && std::fabs(velocity) < snap.velocityThreshold) StartSnapOrSpring();
}

}  // namespace game
