/*
 * Caps the rect's height by rewriting only the y of its offsetMax; without a RectTransform nothing
 * happens.
 */
#include "game/ui/UIContent.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace game {

void UIContent::Adjust() {
    engine::RectTransform* rect = engine::RectOf(*this);
    if (!rect) return;
    const float height = rect->Size().y;
    engine::Vec2 top = rect->OffsetMax();
    if (height > maxHeight) {
        top.y -= height - maxHeight;
    } else if (height < maxHeight && top.y < 0) {
        // With maxHeight 2688, height 2600 and top.y -100, the 88 spare units give -12.
        top.y = std::min(0.0f, top.y - (height - maxHeight));
    } else {
        return;
    }
    rect->SetOffsetMax(top);
}

}  // namespace game
