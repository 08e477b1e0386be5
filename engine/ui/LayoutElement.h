#pragma once
// Layout sizes. An element tells a layout group (or a content size fitter) its minimum,
// preferred and flexible size along each axis; a negative value means "no opinion". Of the
// enabled elements on one object, the one of the highest priority with an opinion wins, per
// value. Labels and images have priority 0; a LayoutElement component (priority 1) overrides
// them and can take its object out of its parent's layout.
//
// A layout pass runs the horizontal axis first, then the vertical one, so a height may depend
// on the width just set (wrapped text).

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Where content sits in its box: text in a label, children in a layout group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// The horizontal and vertical fractions of an anchor (0 left/bottom … 1 right/top).
float AnchorFractionX(TextAnchor anchor);
float AnchorFractionY(TextAnchor anchor);

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the sizes of `axis` are read.
    virtual void CalculateLayoutInput(RectAxis) {}
    virtual float MinSize(RectAxis) const { return -1; }
    virtual float PreferredSize(RectAxis) const { return -1; }
    virtual float FlexibleSize(RectAxis) const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// Objects that set sizes (layout groups, size fitters), called top-down.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(RectAxis axis) = 0;
    // Fitters size their own rect before the groups on the same object place the children.
    virtual bool IsSelfController() const { return false; }
};

class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;

    float MinSize(RectAxis axis) const override { return axis == RectAxis::Horizontal ? minWidth : minHeight; }
    float PreferredSize(RectAxis axis) const override {
        return axis == RectAxis::Horizontal ? preferredWidth : preferredHeight;
    }
    float FlexibleSize(RectAxis axis) const override {
        return axis == RectAxis::Horizontal ? flexibleWidth : flexibleHeight;
    }
    int LayoutPriority() const override { return layoutPriority; }
};

namespace LayoutUtility {
struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
};
// The winning values of the object's elements (0 when none has an opinion); the preferred
// size is never below the minimum.
Sizes GetSizes(const GameObject& object, RectAxis axis);
float GetMinSize(const GameObject& object, RectAxis axis);
float GetPreferredSize(const GameObject& object, RectAxis axis);
float GetFlexibleSize(const GameObject& object, RectAxis axis);
// Whether the object stays out of its parent's layout.
bool IgnoresLayout(const GameObject& object);
}  // namespace LayoutUtility

}  // namespace engine
