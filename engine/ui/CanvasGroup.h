#pragma once
// CanvasGroup: settings for a whole subtree of interface elements. Its alpha multiplies the
// alpha of everything below it (with the alphas of the groups above it); when it is not
// interactable no control below it reacts; when it does not block raycasts nothing below it
// takes a pointer hit, so touches pass to what lies behind. A group that ignores its parent
// groups starts the chain afresh. A disabled group has no effect.

#include "engine/scene/Component.h"
#include "engine/ui/HitFilter.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component, public ICanvasRaycastFilter {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool IsRaycastLocationValid(Vec2) const override { return blocksRaycasts; }

    // The combined values of the groups at and above `object`.
    static float AlphaOf(const GameObject& object);
    static bool InteractableOf(const GameObject& object);
    static bool BlocksRaycastsOf(const GameObject& object);
};

}  // namespace engine
