#pragma once
// Layout groups place the active children of their object (those not ignoring layout) and
// report the size they need as a layout element.
//
// Horizontal and vertical groups put the children in a row or a column with `spacing`
// between them, inside `padding`. Along the row, a child takes its preferred size when the
// group controls that size (else its own size), grows by its flexible share of any room left,
// and the run is placed by `childAlignment` when nothing flexes. Across the row, a controlled
// child fills the inner height (bounded by its preferred size unless it is flexible); the
// child's own size is otherwise kept and aligned. Force-expand makes every child flexible.
// Children are hung from the group's upper-left corner (anchors at the top left).

#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

struct RectPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float MinSize(RectAxis axis) const override { return totals[Index(axis)].min; }
    float PreferredSize(RectAxis axis) const override { return totals[Index(axis)].preferred; }
    float FlexibleSize(RectAxis axis) const override { return totals[Index(axis)].flexible; }

protected:
    static int Index(RectAxis axis) { return axis == RectAxis::Horizontal ? 0 : 1; }
    // The children that take part in the layout.
    std::vector<RectTransform*> LayoutChildren() const;
    // Offset of content `requiredSpace` long (padding excluded) within the group along `axis`.
    float StartOffset(RectAxis axis, float requiredSpace) const;
    float AlignmentOnAxis(RectAxis axis) const;
    // Places a child along `axis` at `pos` from the group's left or top edge; with a size it
    // is given that size, else it keeps its own.
    static void SetChildAlongAxis(RectTransform& child, RectAxis axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, RectAxis axis, float pos);
    void SetTotals(RectAxis axis, float min, float preferred, float flexible) {
        totals[Index(axis)] = {min, preferred, flexible};
    }

    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals totals[2];
};

// Horizontal and vertical groups share the row logic.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    void CalculateLayoutInput(RectAxis axis) override;
    void SetLayout(RectAxis axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical(vertical) {}

private:
    void ChildSizes(const RectTransform& child, RectAxis axis, float& min, float& preferred, float& flexible) const;
    static void PlaceChild(RectTransform& child, RectAxis axis, float pos, float space, bool control, float alignment);
    bool vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
