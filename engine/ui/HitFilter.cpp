/*
 * Cuts a hole into an element's hit area; the hole is worked out afresh for each point, so it
 * follows a target that moves or changes size.
 */
#include "engine/ui/HitFilter.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Rect HoleRaycastFilter::CurrentHole() const {
    if (RectTransform* target = holeTarget.Get()) return target->WorldRect();
    return hole;
}

bool HoleRaycastFilter::IsRaycastLocationValid(Vec2 screen) const {
    Rect h = CurrentHole();
    if (h.width <= 0 || h.height <= 0) return true;
    return !h.Contains(screen);
}

void HoleRaycastFilter::RemapReferences(const CloneContext& context) { holeTarget = context.Remap(holeTarget); }

}  // namespace engine
