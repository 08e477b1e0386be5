/*
 * Finds what lies under a screen point by joining the interface's hits with those of the main
 * camera's world raycaster. Either source may be absent or switched off and then adds nothing, so
 * an empty result is normal. No state is kept between calls.
 */
#include "game/core/InteractionUtils.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameCamera.h"
#include "game/core/UIPointerService.h"
#include "game/core/WorldRaycaster.h"

namespace game {

std::vector<engine::GameObject*> InteractionUtils::RaycastAll(engine::Vec2 screenPosition) {
    std::vector<engine::GameObject*> hits;
    if (auto* ui = UIPointerService::Instance()) hits = ui->RaycastUI(screenPosition);
    if (engine::Camera* camera = GameCamera::mainCamera.Get()) {
        if (auto* world = camera->GetComponent<WorldRaycaster>(); world && world->IsActiveAndEnabled()) {
            auto worldHits = world->RaycastAll(screenPosition);
            // Appended after the interface's hits, which keeps the list topmost first.
            hits.insert(hits.end(), worldHits.begin(), worldHits.end());
        }
    }
    return hits;
}

bool InteractionUtils::IsPointerOverObject() {
    // A yes from the interface settles the answer without any raycast.
    if (auto* ui = UIPointerService::Instance(); ui && ui->IsPointerOverUI()) return true;
    return !RaycastAll(engine::Input::Current().MousePosition()).empty();
}

engine::Vec2 InteractionUtils::PointerPosition() {
    const auto& input = engine::Input::Current();
    if (auto first = input.GetTouch(0)) return first->position;
    return input.MousePosition();
}

}  // namespace game
