#pragma once
// The sprite cache: sprites by address, filled by the sprite steps of the join and of battle
// starts, read by scenes that must not wait (the battle board takes its bead and hint
// sprites from here after its steps ran). Clearing the cache does not release the sprites in
// the catalogue.

#include <map>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Task.h"
#include "game/core/BaseLoader.h"
#include "game/core/LoadManager.h"
#include "game/core/MonoSingleton.h"

namespace game {

class ResourceCache : public MonoSingleton<ResourceCache> {
public:
    std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> spriteCache;

    // Appends a SpriteCacheLoader of `path` to the steps.
    static void AddSpriteLoader(LoaderList& loaders, std::string path);

    // Loads the sprite and stores it under its address (replacing an entry). A load failure
    // fails the task and stores nothing.
    engine::Task<void> LoadSprite(std::string path);
    // The cached sprite, else loads, stores and returns it.
    engine::Task<std::shared_ptr<const engine::Sprite>> GetSprite(std::string path);
    // The cached entry only, or null; never loads.
    std::shared_ptr<const engine::Sprite> GetLoadedSprite(std::string_view path) const;
    void ClearSpriteCache() { spriteCache.clear(); }
};

// The loading step of one sprite into the cache; a load failure fails the step's task.
class SpriteCacheLoader : public BaseLoader {
public:
    explicit SpriteCacheLoader(std::string path) : path(std::move(path)) {}
    engine::Task<bool> Load() override;
    int32_t GetCost() override { return 30; }

    const std::string path;
};

}  // namespace game
