#pragma once
// Sizing a label to its text: as wide as the text on one line but at most a limit, and as
// high as the text wrapped at that limit.

#include <algorithm>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Puts `text` into `label`, sizes the label's rect to it and returns the size.
inline engine::Vec2 FitLabelToText(engine::Label& label, const std::string& text, float widthLimit) {
    label.SetText(text);
    const float oneLine = label.GetPreferredSize(0).x;
    const engine::Vec2 size{std::min(oneLine, widthLimit), label.GetPreferredSize(widthLimit).y};
    if (auto* rect = engine::RectOf(label)) {
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
    }
    return size;
}

}  // namespace game
