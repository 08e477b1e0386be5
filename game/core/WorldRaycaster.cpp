/*
 * Finds the world objects under a screen point by mapping it through the camera and asking 2D
 * physics for the colliders there.
 */
#include "game/core/WorldRaycaster.h"

#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace game {

std::vector<engine::GameObject*> WorldRaycaster::RaycastAll(engine::Vec2 screenPosition) const {
    std::vector<engine::GameObject*> hits;
    auto* camera = GetComponent<engine::Camera>();
    auto* scene = GetScene();
    if (!camera || !scene) return hits;
    const engine::Vec3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
    // Each collider returned adds one entry, in the order received, and repeated objects are not
    // filtered out.
    for (auto* collider : engine::Physics2D::OverlapPointAll(*scene, {world.x, world.y}, camera->cullingMask))
        hits.push_back(&collider->GetGameObject());
    return hits;
}

}  // namespace game
