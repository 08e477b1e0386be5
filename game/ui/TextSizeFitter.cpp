/*
 * Resizes the rect only when the label's text differs from the last one seen, so changing a limit
 * alone has no effect until the text changes.
 */
#include "game/ui/TextSizeFitter.h"

#include <algorithm>

namespace game {

void TextSizeFitter::Start() {
    // `maxWidth` is set too, so that the height is measured with wrapping at the kept width.
    if (keepWidth)
        if (engine::RectTransform* r = engine::RectOf(*this)) maxWidth = width = r->Size().x;
    Watch();
    Fit();
}

void TextSizeFitter::Fit() {
    engine::Label* l = label.Get();
    engine::RectTransform* rect = engine::RectOf(*this);
    if (!l || !rect || l->Text() == text) return;
    text = l->Text();
    engine::Vec2 preferred = l->GetPreferredSize(maxWidth);
    float w = keepWidth ? width : (maxWidth != 0 ? std::min(preferred.x, maxWidth) : preferred.x);
    // Without a limit or a kept width the rect keeps its height.
    float h = (maxWidth == 0 && !keepWidth) ? rect->Size().y : preferred.y;
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, std::max(w, minWidth));
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, h);
}

}  // namespace game
