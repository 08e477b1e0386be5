/*
 * Fills the sprite map from the asset catalogue, either ahead of use through queued loading steps
 * or on a first request, and answers lookups from it.
 */
#include "game/core/ResourceCache.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Cancel.h"

namespace game {

void ResourceCache::AddSpriteLoader(LoaderList& loaders, std::string path) {
    loaders.push_back(std::make_unique<SpriteCacheLoader>(std::move(path)));
}

engine::Task<void> ResourceCache::LoadSprite(std::string path) {
    engine::Ref<ResourceCache> self(this);
    auto sprite = co_await engine::AssetCatalogue::Current().LoadSprite(path);
    // The cache object may be destroyed during the wait; cancelling keeps the waiting step from
    // reporting a sprite as stored when it was not.
    if (!self) throw engine::OperationCanceled();
    spriteCache[path] = std::move(sprite);
}

engine::Task<std::shared_ptr<const engine::Sprite>> ResourceCache::GetSprite(std::string path) {
    if (auto cached = GetLoadedSprite(path)) co_return cached;
    engine::Ref<ResourceCache> self(this);
    auto sprite = co_await engine::AssetCatalogue::Current().LoadSprite(path);
    // Without the cache the sprite is merely not stored; unlike LoadSprite, the caller still
    // receives it.
    if (self) spriteCache[path] = sprite;
    co_return sprite;
}

std::shared_ptr<const engine::Sprite> ResourceCache::GetLoadedSprite(std::string_view path) const {
    auto it = spriteCache.find(path);
    return it == spriteCache.end() ? nullptr : it->second;
}

engine::Task<bool> SpriteCacheLoader::Load() {
    co_await ResourceCache::Instance().LoadSprite(path);
    co_return true;
}

}  // namespace game
