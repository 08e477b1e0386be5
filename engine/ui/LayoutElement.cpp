/*
 * Maps text anchors to fractions and settles which of an object's layout elements decides its
 * sizes. GetSizes offers each live, enabled element's values to three separate contests, one per
 * value, and the single-size getters read from its result.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

float AnchorFractionX(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }

// LowerCenter is 7: 7 / 3 = 2 gives 0 (bottom), while 7 % 3 = 1 gives 0.5 across.
float AnchorFractionY(TextAnchor anchor) { return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace engine

namespace engine::LayoutUtility {
namespace {
// One value's contest: the highest priority with an opinion wins; ties take the largest.
struct Contest {
    float value = 0;
    int best = -2147483647;
    void Offer(float v, int priority) {
        // Zero is an opinion and can beat a larger value of lower priority; negatives are not.
        if (v < 0) return;
        if (priority > best) {
            best = priority;
            value = v;
        } else if (priority == best) {
            value = std::max(value, v);
        }
    }
};
}  // namespace

Sizes GetSizes(const GameObject& object, RectAxis axis) {
    Contest min, preferred, flexible;
    for (const auto& c : object.Components()) {
        if (!c->IsAlive() || !c->IsEnabled()) continue;
        auto* e = ObjectCast<ILayoutElement>(c.get());
        if (!e) continue;
        int priority = e->LayoutPriority();
        min.Offer(e->MinSize(axis), priority);
        preferred.Offer(e->PreferredSize(axis), priority);
        flexible.Offer(e->FlexibleSize(axis), priority);
    }
    // An element may win one value and leave the others: a label preferring 120 beside a
    // LayoutElement with only minWidth 150 yields min 150 and preferred 150.
    return {min.value, std::max(preferred.value, min.value), flexible.value};
}

float GetMinSize(const GameObject& object, RectAxis axis) { return GetSizes(object, axis).min; }

float GetPreferredSize(const GameObject& object, RectAxis axis) { return GetSizes(object, axis).preferred; }

float GetFlexibleSize(const GameObject& object, RectAxis axis) { return GetSizes(object, axis).flexible; }

bool IgnoresLayout(const GameObject& object) {
    for (LayoutElement* e : object.GetComponents<LayoutElement>())
        if (e->IsEnabled() && e->ignoreLayout) return true;
    return false;
}

}  // namespace engine::LayoutUtility
