#pragma once
// One pool per object template, templates found by asset address. The manager's own object
// (kept across scene loads) is where every pool it makes parks its copies. Pools and entered
// templates stay for the rest of the process; loading a template makes no copies.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/Task.h"
#include "game/core/BaseLoader.h"
#include "game/core/LoadManager.h"
#include "game/core/MonoSingleton.h"
#include "game/core/ObjectPool.h"

namespace game {

class ObjPoolManager : public MonoSingleton<ObjPoolManager> {
public:
    using TemplateKey = std::weak_ptr<engine::detail::ObjectLife>;

    // Template (by identity) → its pool.
    std::map<TemplateKey, std::shared_ptr<ObjectPool>, std::owner_less<TemplateKey>> pools;
    // Asset address (or, for empty templates, a free name) → template.
    std::map<std::string, std::shared_ptr<const engine::ObjectTemplate>, std::less<>> prefabs;

    // The pool of `prefab`, made on first request.
    ObjectPool& GetPool(const engine::GameObject& prefab);
    // The pool of the template at `assetPath`, loading the template first when it is not
    // entered yet. A load failure fails the task and enters nothing.
    engine::Task<ObjectPool*> GetPool(std::string assetPath);
    // Enters the template at `assetPath` unless it is there; makes no pool.
    engine::Task<void> LoadPool(std::string assetPath);
    // The pool of an entered address, or null; never loads.
    ObjectPool* GetLoadedPool(std::string_view assetPath);
    // The pool of an empty template kept under `id`, made on the first request for it.
    ObjectPool& GetEmptyPool(const std::string& id);
    // A separate pool owned by the caller, entered nowhere.
    std::shared_ptr<ObjectPool> CreatePool(const engine::GameObject& prefab);

    // Appends an ObjPoolLoader of `assetPath` to the steps.
    static void AddLoader(LoaderList& loaders, std::string assetPath);

private:
    std::shared_ptr<ObjectPool> MakePool(const engine::GameObject& prefab, std::shared_ptr<const void> owner);
    std::shared_ptr<const void> OwnerOf(const engine::GameObject& prefab) const;
};

// The loading step that enters one template ahead of use; a load failure fails its task.
class ObjPoolLoader : public BaseLoader {
public:
    explicit ObjPoolLoader(std::string path) : path(std::move(path)) {}
    engine::Task<bool> Load() override;
    int32_t GetCost() override { return 50; }

    const std::string path;
};

}  // namespace game
