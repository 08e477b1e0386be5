#pragma once
// Sprites into interface images and world sprite renderers. An image request shows the
// placeholder (Paths::EMPTY_PATH) and then the sprite; of overlapping requests for the same
// first image the latest wins: an earlier one touches the images no more once a later one
// has started. Requests are keyed by the first image's handle, never by its address, so an
// image made where a destroyed one lived is a different key. Images destroyed meanwhile are
// skipped. The callers start these tasks and as a rule do not wait for them.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Task.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// An interface image: a component with a sprite and a way to take the sprite's own size.
template <class I>
concept SpriteImage = std::derived_from<I, engine::Component> && requires(I& image, std::shared_ptr<const engine::Sprite> s) {
    image.SetSprite(s);
    image.SetNativeSize();
};

static_assert(SpriteImage<engine::Image>);

class ResourceUtils {
public:
    // One image of a request: its handle, and how a sprite goes onto it (with the sprite's
    // own size when asked).
    struct ImageTarget {
        engine::Ref<engine::Component> image;
        std::function<void(const std::shared_ptr<const engine::Sprite>&, bool nativeSize)> show;
    };

    // The sprite at `path` into every image; `autoSize` resizes each to the sprite's size.
    // The first image stands for the request; a null or destroyed first image ends it.
    static engine::Task<void> LoadImage(std::string path, bool autoSize, std::vector<ImageTarget> images);

    template <SpriteImage I>
    static engine::Task<void> LoadImage(std::string path, bool autoSize, const std::vector<I*>& images) {
        return LoadImage(std::move(path), autoSize, Targets(images));
    }
    template <SpriteImage I>
    static engine::Task<void> LoadImage(std::string path, const std::vector<I*>& images) {
        return AwaitImages(std::move(path), Targets(images));
    }

    // The sprite at `path` into one renderer, cleared first. No latest-request rule: of two
    // overlapping requests the one that finishes last shows.
    static engine::Task<void> LoadImage(std::string path, engine::SpriteRenderer* spriteRenderer);

    // Entries of requests that have not finished (a failed or taken-over request keeps its
    // entry until its first image is requested again or is gone).
    static size_t PendingRequests();

private:
    template <SpriteImage I>
    static std::vector<ImageTarget> Targets(const std::vector<I*>& images) {
        std::vector<ImageTarget> targets;
        targets.reserve(images.size());
        for (I* image : images) {
            engine::Ref<I> ref(image);
            targets.push_back({engine::Ref<engine::Component>(image), [ref](const std::shared_ptr<const engine::Sprite>& s, bool native) {
                                   if (I* live = ref.Get()) {
                                       live->SetSprite(s);
                                       if (native) live->SetNativeSize();
                                   }
                               }});
        }
        return targets;
    }
    static engine::Task<void> AwaitImages(std::string path, std::vector<ImageTarget> images);
};

}  // namespace game
