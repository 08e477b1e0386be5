#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

float AnchorFractionX(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }

float AnchorFractionY(TextAnchor anchor) { return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace engine

namespace engine::LayoutUtility {
namespace {
template <class Get>
float Winning(const GameObject& object, Get get) {
    float value = 0;
    int best = -2147483647;
    for (const auto& c : object.Components()) {
        if (!c->IsAlive() || !c->IsEnabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        float v = get(*e);
        if (v < 0) continue;
        int priority = e->LayoutPriority();
        if (priority > best) {
            best = priority;
            value = v;
        } else if (priority == best) {
            value = std::max(value, v);
        }
    }
    return value;
}
}  // namespace

float GetMinSize(const GameObject& object, RectAxis axis) {
    return Winning(object, [axis](const ILayoutElement& e) { return e.MinSize(axis); });
}

float GetPreferredSize(const GameObject& object, RectAxis axis) {
    float preferred = Winning(object, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); });
    return std::max(preferred, GetMinSize(object, axis));
}

float GetFlexibleSize(const GameObject& object, RectAxis axis) {
    return Winning(object, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); });
}

bool IgnoresLayout(const GameObject& object) {
    for (LayoutElement* e : object.GetComponents<LayoutElement>())
        if (e->IsEnabled() && e->ignoreLayout) return true;
    return false;
}

}  // namespace engine::LayoutUtility
