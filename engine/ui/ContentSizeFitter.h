#pragma once
// ContentSizeFitter: sizes its own rect, per axis, to the minimum or preferred size that the
// layout elements on its object report (a layout group's content, a label's text).

#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

enum class FitMode {
    Unconstrained,
    MinSize,
    PreferredSize
};

class ContentSizeFitter : public Component, public ILayoutController {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(RectAxis axis) override;
    bool IsSelfController() const override { return true; }
};

}  // namespace engine
