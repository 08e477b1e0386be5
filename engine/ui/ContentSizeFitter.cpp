/*
 * Resizes the object's own rect along the axis being laid out, using the layout sizes reported for
 * that object; an unconstrained axis keeps its size.
 */
#include "engine/ui/ContentSizeFitter.h"

namespace engine {

void ContentSizeFitter::SetLayout(RectAxis axis) {
    FitMode fit = axis == RectAxis::Horizontal ? horizontalFit : verticalFit;
    RectTransform* rect = RectOf(*this);
    if (fit == FitMode::Unconstrained || !rect) return;
    const GameObject& o = GetGameObject();
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(o, axis) : LayoutUtility::GetPreferredSize(o, axis);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
