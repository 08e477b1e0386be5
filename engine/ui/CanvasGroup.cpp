#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Calls `fn` for each enabled group from `object` upwards until a group that ignores its
// parents (included), or until `fn` returns false.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            if (!fn(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

namespace {
// The flag of the nearest enabled group that sets it false wins; true when none does.
bool AllowedBy(const GameObject& object, bool CanvasGroup::*flag) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.*flag;
        return result;
    });
    return result;
}
}  // namespace

bool CanvasGroup::InteractableOf(const GameObject& object) { return AllowedBy(object, &CanvasGroup::interactable); }

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) { return AllowedBy(object, &CanvasGroup::blocksRaycasts); }

}  // namespace engine
