#pragma once
// Hit filters: a component on an interface element (or on one of its ancestors) that decides
// per point whether a pointer hit on the element counts. A point that a filter refuses passes
// through to whatever lies below.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class RectTransform;

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    // `screen` in pixels (origin bottom-left).
    virtual bool IsRaycastLocationValid(Vec2 screen) const = 0;
};

// Takes every hit except those inside its hole, so that touches reach only what shows through
// the hole (a tutorial overlay). The hole is `holeTarget`'s screen rectangle when that is set,
// else `hole` (screen pixels); an empty hole passes nothing.
class HoleRaycastFilter : public Component, public ICanvasRaycastFilter {
public:
    Rect hole;
    Ref<RectTransform> holeTarget;

    Rect CurrentHole() const;
    bool IsRaycastLocationValid(Vec2 screen) const override;
    void RemapReferences(const CloneContext& context) override;
};

}  // namespace engine
