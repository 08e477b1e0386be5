/*
 * Sizes and places children in a row or column, one axis at a time. For each axis
 * CalculateLayoutInput must run before SetLayout: it stores the totals that SetLayout later uses
 * to share out the room along the row. Both passes take their children from LayoutChildren and
 * their sizes from ChildSizes, so they agree on who takes part. Positions count from the left or
 * top edge, padding included.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* child : GetGameObject().Children()) {
        if (!child->ActiveSelf() || !child->IsAlive()) continue;
        RectTransform* r = RectOf(*child);
        if (r && !LayoutUtility::IgnoresLayout(*child)) out.push_back(r);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(RectAxis axis) const {
    // Along y, 0 is the top (children are placed from the top edge down).
    return axis == RectAxis::Horizontal ? AnchorFractionX(childAlignment) : 1 - AnchorFractionY(childAlignment);
}

// With 200 available, padding of 10 on each side and 100 required, the surplus is 80, so centered
// content starts at 10 + 40 = 50. If the content is too long the surplus is negative, and centered
// or end-aligned content starts before the padding.
float LayoutGroup::StartOffset(RectAxis axis, float requiredSpace) const {
    RectTransform* r = RectOf(*this);
    float available = r ? (axis == RectAxis::Horizontal ? r->GetRect().width : r->GetRect().height) : 0;
    float pad = axis == RectAxis::Horizontal ? padding.Horizontal() : padding.Vertical();
    float surplus = available - (requiredSpace + pad);
    return (axis == RectAxis::Horizontal ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, RectAxis axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == RectAxis::Horizontal ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, RectAxis axis, float pos) {
    // Read before the call below, which collapses the child's anchors and so would change the size
    // of a stretched child.
    Vec2 size = child.Size();
    SetChildAlongAxis(child, axis, pos, axis == RectAxis::Horizontal ? size.x : size.y);
}

void HorizontalOrVerticalLayoutGroup::PlaceChild(RectTransform& child, RectAxis axis, float pos, float space,
                                                 bool control, float alignment) {
    if (control) {
        SetChildAlongAxis(child, axis, pos, space);
        return;
    }
    // A child that keeps its own size sits in its space by the alignment.
    Vec2 own = child.Size();
    // A child 60 wide in a space of 100 is moved by 20 when centered.
    float offset = (space - (axis == RectAxis::Horizontal ? own.x : own.y)) * alignment;
    SetChildAlongAxis(child, axis, pos + offset);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, RectAxis axis, float& min,
                                                 float& preferred, float& flexible) const {
    bool horizontal = axis == RectAxis::Horizontal;
    bool control = horizontal ? childControlWidth : childControlHeight;
    bool expand = horizontal ? childForceExpandWidth : childForceExpandHeight;
    // An uncontrolled child reports its present size as both minimum and preferred, so the group
    // never shrinks it. With force-expand its space may still grow, and PlaceChild then aligns the
    // child within that space.
    if (!control) {
        Vec2 size = child.Size();
        min = preferred = horizontal ? size.x : size.y;
        flexible = 0;
    } else {
        LayoutUtility::Sizes s = LayoutUtility::GetSizes(child.GetGameObject(), axis);
        min = s.min;
        preferred = s.preferred;
        flexible = s.flexible;
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(RectAxis axis) {
    float pad = axis == RectAxis::Horizontal ? padding.Horizontal() : padding.Vertical();
    // True when the axis runs across the row: width for a vertical group, height for a horizontal
    // one. Across, the largest child decides the size; along, the children add up.
    bool across = vertical != (axis == RectAxis::Vertical);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    auto children = LayoutChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds one spacing per child, one more than there are gaps. With padding 20, spacing
    // 10 and minimums 50 and 30, the sum 120 becomes 110; an empty group must keep just its
    // padding.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(RectAxis axis) {
    RectTransform* self = RectOf(*this);
    if (!self) return;
    bool horizontal = axis == RectAxis::Horizontal;
    float size = horizontal ? self->GetRect().width : self->GetRect().height;
    bool control = horizontal ? childControlWidth : childControlHeight;
    float alignment = AlignmentOnAxis(axis);
    bool across = vertical != (axis == RectAxis::Vertical);
    float pad = horizontal ? padding.Horizontal() : padding.Vertical();
    auto children = LayoutChildren();
    if (across) {
        float inner = size - pad;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            // The inner `max` calls keep the upper bound from falling below `min`, as std::clamp
            // requires. With 80 inside, a child of min 20 and preferred 50 gets 50, or 80 if it is
            // flexible; a child whose minimum exceeds the inner size overflows.
            float required = std::clamp(inner, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            PlaceChild(*child, axis, StartOffset(axis, required), required, control, alignment);
        }
        return;
    }
    const Totals& t = totals[Index(axis)];
    float pos = horizontal ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    float surplus = size - t.preferred;
    if (surplus > 0) {
        // With nothing flexible the whole run is shifted by the alignment, which also avoids
        // dividing by zero. StartOffset adds the padding itself, hence `- pad`. Otherwise the
        // surplus is shared: 100 spare over shares of 1 and 3 adds 25 and 75.
        if (t.flexible == 0)
            pos = StartOffset(axis, t.preferred - pad);
        else
            flexibleMultiplier = surplus / t.flexible;
    }
    float minToPreferred = 0;
    // How far each child gets from its minimum to its preferred size: totals of 100 and 200 in a
    // size of 150 give 0.5. Below the total minimum it stays 0 and the children overflow; equal
    // totals would divide by zero.
    if (t.min != t.preferred) minToPreferred = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        float childSize = min + (preferred - min) * minToPreferred + flexible * flexibleMultiplier;
        PlaceChild(*child, axis, pos, childSize, control, alignment);
        pos += childSize + spacing;
    }
}

}  // namespace engine
