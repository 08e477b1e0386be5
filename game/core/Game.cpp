/*
 * Swaps the current scene component for one built from its registered template. OpenType looks up
 * the address, waits for the template, instantiates it under this object and only then closes the
 * old component, so a failure before that leaves the old one current. Pointer hits on world
 * objects follow the swap: Close turns them off, and OpenType turns them on again if the new
 * component asks for them.
 */
#include "game/core/Game.h"

#include <stdexcept>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Cancel.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/core/GameCamera.h"
#include "game/core/WorldRaycaster.h"

namespace game {

const std::string& Game::PrefabPathOf(std::type_index type) const {
    auto it = typePaths.find(type);
    if (it == typePaths.end())
        throw std::logic_error("scene component " + detail::ShortTypeName(type) + " has no registered template");
    return it->second;
}

engine::Task<void> Game::OpenType(std::type_index type, std::function<GameComponent*(engine::GameObject&)> pick) {
    const std::string address = PrefabPathOf(type);
    engine::Ref<Game> self(this);
    auto prefab = co_await engine::AssetCatalogue::Current().LoadTemplate(address);
    // The switch itself may have gone while the template loaded.
    if (!self) throw engine::OperationCanceled();

    auto& scene = *GetScene();
    engine::GameObject& copy = scene.Instantiate(prefab->Root(), &GetGameObject());
    GameComponent* component = pick(copy);
    if (!component) {
        // The copy goes at once, so a template without the component leaves nothing behind in the
        // scene.
        scene.DestroyImmediate(copy);
        throw std::logic_error("template " + address + " carries no " + detail::ShortTypeName(type));
    }
    // Must come before obj is assigned: Close destroys whatever obj refers to, which would
    // otherwise be the new component.
    Close();
    obj = engine::Ref<GameComponent>(component);
    if (component->IsEventSystemEnabled()) SetWorldPointerHits(true);
}

void Game::Close() {
    // The handle tells that a component was current even when its object went by other means.
    if (!obj.Target()) return;
    SetWorldPointerHits(false);
    if (GameComponent* current = obj.Get()) engine::Destroy(&current->GetGameObject());
    obj.Reset();
}

void Game::SetWorldPointerHits(bool enabled) {
    engine::Camera* camera = GameCamera::mainCamera.Get();
    if (!camera) {
        if (enabled) engine::LogWarning("no main camera: world objects cannot be tapped");
        return;
    }
    auto* raycaster = camera->GetComponent<WorldRaycaster>();
    if (!raycaster) {
        // Switching off needs no raycaster; one is added on the first request for hits and only
        // toggled afterwards.
        if (!enabled) return;
        raycaster = &camera->GetGameObject().AddComponent<WorldRaycaster>();
    }
    raycaster->SetEnabled(enabled);
}

}  // namespace game
