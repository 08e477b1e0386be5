#include "game/battleflow/DialogBubble.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/core/EffectUtils.h"

namespace game {

DialogBubble& DialogBubble::Create(engine::GameObject& parent) {
    auto& root = parent.CreateChild("DialogBubble");
    root.UseTransform<engine::RectTransform>();
    auto& bubble = root.AddComponent<DialogBubble>();
    auto& background = root.CreateChild("bubble");
    auto& backgroundRect = background.UseTransform<engine::RectTransform>();
    backgroundRect.SetPivot({0.5f, 0});
    auto& paper = background.AddComponent<engine::Image>();
    paper.raycastTarget = false;
    paper.color = PAPER;
    auto& textObject = root.CreateChild("text");
    auto& textRect = textObject.UseTransform<engine::RectTransform>();
    textRect.SetPivot({0.5f, 0});
    textRect.SetAnchoredPosition({0, 65});
    auto& label = textObject.AddComponent<engine::Label>();
    label.raycastTarget = false;
    label.richText = true;
    label.color = INK;
    auto& topObject = root.CreateChild("top");
    topObject.UseTransform<engine::RectTransform>();
    bubble.top = engine::Ref<engine::GameObject>(topObject);
    bubble.bubble = engine::Ref<engine::RectTransform>(backgroundRect);
    bubble.text = engine::Ref<engine::Label>(label);
    return bubble;
}

void DialogBubble::SetText(const std::string& txt, float maxWidth) {
    if (!text || !bubble) return;
    const float limit = maxWidth - TEXT_MARGIN;
    text->SetText(txt);
    const engine::Vec2 preferred = text->GetPreferredSize(limit);
    const float width = std::min(preferred.x, limit);
    if (auto* rect = engine::RectOf(text->GetGameObject())) rect->SetSizeDelta({width, preferred.y});
    bubble->SetSizeDelta({width + TEXT_MARGIN, preferred.y + EXTRA_HEIGHT});
}

void DialogBubble::SetTop(DialogBubble& topBubble) {
    if (!top || !bubble) return;
    topBubble.GetGameObject().SetParent(top.Get(), false);
    topBubble.GetTransform().SetLocalPosition({0, bubble->SizeDelta().y - TOP_OVERLAP, 0});
    EffectUtils::SetAlpha(topBubble.GetGameObject(), STACKED_ALPHA);
}

void DialogBubble::RemapReferences(const engine::CloneContext& context) {
    top = context.Remap(top);
    bubble = context.Remap(bubble);
    text = context.Remap(text);
}

}  // namespace game
