/*
 * Keeps loaded templates by address and one shared pool for each prefab. A path leads to its
 * template, and the template's root leads to the pool, which is made on first use. CreatePool
 * bypasses the shared map and makes a new pool at every call.
 */
#include "game/core/ObjPoolManager.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Cancel.h"

namespace game {

// The owner is a share in the prefab's template, passed along so the pool can keep it alive.
std::shared_ptr<ObjectPool> ObjPoolManager::MakePool(const engine::GameObject& prefab, std::shared_ptr<const void> owner) {
    return std::make_shared<ObjectPool>(prefab, &GetTransform(), std::move(owner));
}

std::shared_ptr<const void> ObjPoolManager::OwnerOf(const engine::GameObject& prefab) const {
    for (const auto& [address, entered] : prefabs)
        if (entered && entered->root.get() == &prefab) return entered;
    // Reached for a prefab that is not the root of an entered template.
    return nullptr;
}

ObjectPool& ObjPoolManager::GetPool(const engine::GameObject& prefab) {
    const TemplateKey key = prefab.Life();
    auto it = pools.find(key);
    if (it == pools.end()) it = pools.emplace(key, MakePool(prefab, OwnerOf(prefab))).first;
    // The map holds pointers, so this reference stays valid when more pools are added.
    return *it->second;
}

engine::Task<ObjectPool*> ObjPoolManager::GetPool(std::string assetPath) {
    std::shared_ptr<const engine::ObjectTemplate> prefab;
    if (auto it = prefabs.find(assetPath); it != prefabs.end()) {
        prefab = it->second;
    } else {
        engine::Ref<ObjPoolManager> self(this);
        prefab = co_await engine::AssetCatalogue::Current().LoadTemplate(assetPath);
        // The manager may be destroyed during the wait, so this test must precede any use of its
        // members.
        if (!self) throw engine::OperationCanceled();
        prefabs.try_emplace(assetPath, prefab);
    }
    co_return &GetPool(prefab->Root());
}

// Enters the template only; the pool itself is made when first asked for.
engine::Task<void> ObjPoolManager::LoadPool(std::string assetPath) {
    if (prefabs.contains(assetPath)) co_return;
    engine::Ref<ObjPoolManager> self(this);
    auto prefab = co_await engine::AssetCatalogue::Current().LoadTemplate(assetPath);
    if (!self) throw engine::OperationCanceled();
    // A template entered meanwhile by another load stays.
    prefabs.try_emplace(assetPath, std::move(prefab));
}

// Never starts a load: null means the address has not been entered.
ObjectPool* ObjPoolManager::GetLoadedPool(std::string_view assetPath) {
    auto it = prefabs.find(assetPath);
    if (it == prefabs.end()) return nullptr;
    return &GetPool(it->second->Root());
}

ObjectPool& ObjPoolManager::GetEmptyPool(const std::string& id) {
    auto it = prefabs.find(id);
    if (it == prefabs.end()) {
        // The id shares the map with asset paths, so an id equal to a loaded path yields that
        // path's pool.
        auto empty = std::make_shared<engine::ObjectTemplate>();
        empty->address = id;
        empty->root = engine::GameObject::CreateDetached(id);
        it = prefabs.emplace(id, std::move(empty)).first;
    }
    return GetPool(it->second->Root());
}

std::shared_ptr<ObjectPool> ObjPoolManager::CreatePool(const engine::GameObject& prefab) {
    return MakePool(prefab, OwnerOf(prefab));
}

void ObjPoolManager::AddLoader(LoaderList& loaders, std::string assetPath) {
    loaders.push_back(std::make_unique<ObjPoolLoader>(std::move(assetPath)));
}

engine::Task<bool> ObjPoolLoader::Load() {
    // An exception from the load passes through and ends the whole loading run.
    co_await ObjPoolManager::Instance().LoadPool(path);
    co_return true;
}

}  // namespace game
