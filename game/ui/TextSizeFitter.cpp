#include "game/ui/TextSizeFitter.h"

#include <algorithm>

#include "engine/ui/UISystem.h"

namespace game {

void TextSizeFitter::Start() {
    label = engine::Ref<engine::Label>(GetComponent<engine::Label>());
    if (keepWidth)
        if (engine::RectTransform* r = engine::RectOf(*this)) maxWidth = width = r->Size().x;
    Fit();
    if (engine::UISystem* ui = engine::UISystem::Current())
        listener = ui->onAnyTextChanged.Add([ref = engine::Ref<TextSizeFitter>(this)](engine::Label& changed) {
            if (ref && ref->label.Get() == &changed) ref->Fit();
        });
}

void TextSizeFitter::OnDestroy() {
    if (engine::UISystem* ui = engine::UISystem::Current(); ui && listener) ui->onAnyTextChanged.Remove(listener);
    listener = 0;
}

void TextSizeFitter::Fit() {
    engine::Label* l = label.Get();
    engine::RectTransform* rect = engine::RectOf(*this);
    if (!l || !rect || l->Text() == text) return;
    text = l->Text();
    engine::Vec2 preferred = l->GetPreferredSize(maxWidth);
    float w = keepWidth ? width : (maxWidth != 0 ? std::min(preferred.x, maxWidth) : preferred.x);
    float h = (maxWidth == 0 && !keepWidth) ? rect->Size().y : preferred.y;
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, std::max(w, minWidth));
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, h);
}

}  // namespace game
