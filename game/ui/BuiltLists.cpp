/*
 * Gives a list object its background, its clipping mask and a vertical-only scroll rect, and hangs
 * the content rect beneath it.
 */
#include "game/ui/BuiltLists.h"

#include "engine/ui/RectMask2D.h"

namespace game {

engine::ScrollRect* BuildScrollParts(ViewBinder& b, engine::Component* list, engine::Vec2 size) {
    if (b.GetMode() != ViewBinder::Mode::Build || !list) return nullptr;
    engine::GameObject& object = list->GetGameObject();
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta(size);
    object.AddComponent<engine::Image>().color = {0.1f, 0.1f, 0.12f, 1};
    object.AddComponent<engine::RectMask2D>();
    engine::GameObject& content = object.CreateChild("content");
    auto& rect = content.UseTransform<engine::RectTransform>();
    // Stretched across the list's top edge: with a zero size delta the content is exactly as wide
    // as the list, and the top pivot makes added height extend downwards.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    auto& scroll = object.AddComponent<engine::ScrollRect>();
    scroll.content = engine::Ref<engine::RectTransform>(&rect);
    scroll.horizontal = false;
    return &scroll;
}

}  // namespace game
