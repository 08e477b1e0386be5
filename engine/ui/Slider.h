#pragma once
// Slider: a value between `minValue` and `maxValue` (whole numbers when asked), set by code
// (with or without `onValueChanged`) or by pressing and dragging along the slider. The fill
// rect stretches from the start to the value; the handle rect hangs at the value.

#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class SliderDirection {
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 between the ends.
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void RemapReferences(const CloneContext& context) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);

    float value = 0;
};

}  // namespace engine
