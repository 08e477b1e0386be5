/*
 * Turns a pointer position or a value from code into a clamped number and moves the fill and
 * handle anchors to match. A press or drag is measured along the area the handle or fill moves in,
 * becomes a fraction from 0 to 1, then a value, and goes through Set as a value from code does.
 * Set stores the value and updates the anchors before it fires the event, so a listener finds the
 * new value already shown.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would hand a NaN back unchanged, so NaN, like either infinity, becomes the lower
    // end first.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    float clamped = Clamp(v);
    if (clamped == value) {
        // The range or direction may have changed while the value did not, so the anchors are
        // still refreshed, without an event.
        UpdateVisuals();
        return;
    }
    value = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Fire(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // A range that runs downwards works too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    if (!std::isfinite(n)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Horizontal(direction) ? 0 : 1;
    bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
        float& lo = axis == 0 ? min.x : min.y;
        float& hi = axis == 0 ? max.x : max.y;
        if (reversed) {
            // At n = 0.3 a reversed fill spans 0.7 to 1, growing from the far end.
            lo = 1 - n;
            hi = 1;
        } else {
            lo = 0;
            hi = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        float at = reversed ? 1 - n : n;
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The area the handle (or the fill) moves in; the slider's own rect without either.
    RectTransform* area = nullptr;
    for (RectTransform* r : {handleRect.Get(), fillRect.Get()}) {
        if (!r) continue;
        if (GameObject* parent = r->GetGameObject().Parent()) area = RectOf(*parent);
        if (area) break;
    }
    if (!area) area = RectOf(*this);
    if (!area) return;
    Rect rect = area->GetRect();
    Vec3 local = area->InverseTransformPoint({data.position.x, data.position.y, 0});
    bool horizontal = Horizontal(direction);
    float length = horizontal ? rect.width : rect.height;
    if (length <= 0) return;
    // Subtracting the rect's own start makes the distance count from its edge: with rect.x -50 and
    // width 100, local.x 0 gives 0.5.
    float n = ((horizontal ? local.x - rect.x : local.y - rect.y)) / length;
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(Reversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(data);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Public range fields may have changed since the value was set; it is clamped here without
    // firing the event.
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::RemapReferences(const CloneContext& context) {
    Selectable::RemapReferences(context);
    fillRect = context.Remap(fillRect);
    handleRect = context.Remap(handleRect);
}

}  // namespace engine
