#include "game/core/ResourceUtils.h"

#include <map>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/ProcessReset.h"
#include "game/core/Paths.h"

namespace game {

namespace {

using Handle = std::weak_ptr<engine::detail::ObjectLife>;

// First image's handle → address of the latest request that named it first. Holding the
// handle keeps its life record, so no later object can share the key.
struct Request {
    std::string path;
    std::weak_ptr<const void> running;  // expires when the request's task ends
};
struct LoadingPath {
    std::map<Handle, Request, std::owner_less<Handle>> entries;
    int resetId = 0;
};

LoadingPath& Requests() {
    static LoadingPath paths;
    if (!paths.resetId) paths.resetId = engine::RegisterProcessReset([] {
                            engine::UnregisterProcessReset(paths.resetId);
                            paths.resetId = 0;
                            paths.entries.clear();
                        });
    return paths;
}

bool Alive(const Handle& handle) {
    auto life = handle.lock();
    return life && life->alive;
}

// An entry whose first image is gone and whose request has ended would never be replaced.
void DropDeadEntries() {
    auto& entries = Requests().entries;
    std::erase_if(entries, [](const auto& entry) { return !Alive(entry.first) && entry.second.running.expired(); });
}

bool IsLatest(const Handle& key, const std::string& path) {
    auto& entries = Requests().entries;
    auto it = entries.find(key);
    return it != entries.end() && it->second.path == path;
}

}  // namespace

engine::Task<void> ResourceUtils::LoadImage(std::string path, bool autoSize, std::vector<ImageTarget> images) {
    if (images.empty()) co_return;
    engine::Component* first = images.front().image.Get();
    if (!first) co_return;
    const Handle key = first->Life();
    DropDeadEntries();
    const auto running = std::make_shared<const int>(0);
    Requests().entries[key] = Request{path, running};

    auto& catalogue = engine::AssetCatalogue::Current();
    auto placeholder = co_await catalogue.LoadSprite(Paths::EMPTY_PATH);
    if (!IsLatest(key, path)) co_return;  // a later request for the same first image took over
    for (auto& image : images)
        if (image.image) image.show(placeholder, false);

    auto sprite = co_await catalogue.LoadSprite(path);
    if (!IsLatest(key, path)) co_return;
    for (auto& image : images)
        if (image.image) image.show(sprite, autoSize);
    Requests().entries.erase(key);
}

engine::Task<void> ResourceUtils::AwaitImages(std::string path, std::vector<ImageTarget> images) {
    co_await LoadImage(std::move(path), false, std::move(images));
}

engine::Task<void> ResourceUtils::LoadImage(std::string path, engine::SpriteRenderer* spriteRenderer) {
    engine::Ref<engine::SpriteRenderer> renderer(spriteRenderer);
    if (!renderer) co_return;
    renderer->sprite = nullptr;
    auto sprite = co_await engine::AssetCatalogue::Current().LoadSprite(std::move(path));
    if (renderer) renderer->sprite = std::move(sprite);
}

size_t ResourceUtils::PendingRequests() {
    DropDeadEntries();
    return Requests().entries.size();
}

}  // namespace game
