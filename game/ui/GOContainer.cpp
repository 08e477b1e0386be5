/*
 * Swaps the container's single child for a freshly loaded template. LoadInstance filters out
 * repeated requests, and Load removes the old content, awaits the template and instantiates it
 * under the container. Both share loadingPath, which names the newest request and decides whether
 * a finished load still counts.
 */
#include "game/ui/GOContainer.h"

#include <exception>

#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/Scene.h"

namespace game {

engine::Task<void> GOContainer::LoadInstance(std::string path) {
    if (loadedPath == path) {
        if (!containedObject) loadingPath.clear();
        return engine::CompletedTask();
    }
    if (isLoading && loadingPath == path) return engine::CompletedTask();
    return Load(engine::Ref<GOContainer>(this), std::move(path));
}

// Takes a Ref because the container can be destroyed during the await, and the path by value so
// that it lives in the coroutine.
engine::Task<void> GOContainer::Load(engine::Ref<GOContainer> self, std::string path) {
    self->isLoading = true;
    if (engine::GameObject* shown = self->containedObject.Get()) {
        engine::Destroy(shown);
        self->containedObject.Reset();
        self->loadedPath.clear();
    }
    self->loadingPath = path;
    std::shared_ptr<const engine::ObjectTemplate> loaded;
    try {
        loaded = co_await engine::AssetCatalogue::Current().LoadTemplate(path);
    } catch (...) {
        // Without this a failed address could never be asked for again.
        if (GOContainer* live = self.Get(); live && live->loadingPath == path) {
            live->isLoading = false;
            live->loadingPath.clear();
        }
        throw;
    }
    GOContainer* live = self.Get();
    if (!live || live->loadingPath != path) co_return;
    // Requests for A, B, A start two loads of A; the second to arrive replaces the first one's
    // instance here.
    if (engine::GameObject* shown = live->containedObject.Get()) engine::Destroy(shown);
    engine::GameObject& instance = engine::Scene::Current().Instantiate(loaded->Root(), &live->GetGameObject());
    instance.GetTransform().SetLocalPosition({0, 0, 0});
    live->containedObject = instance;
    live->loadedPath = path;
    live->isLoading = false;
}

}  // namespace game
