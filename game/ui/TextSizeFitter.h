#pragma once
// TextSizeFitter: sizes its label's rect to the text: as wide as the text (at most `maxWidth`,
// 0 for no limit, at least `minWidth`) or kept at `width` with `keepWidth`, and as tall as the
// text wrapped at that width. It follows every change of its label's text.

#include <cstdint>
#include <string>

#include "game/ui/LabelTextWatcher.h"

namespace game {

class TextSizeFitter : public LabelTextWatcher {
public:
    std::string text;  // the last text seen
    bool keepWidth = false;
    float maxWidth = 0;
    float minWidth = 0;
    float width = 0;

    void Fit();

protected:
    void Start() override;
    void OnLabelTextChanged() override { Fit(); }
};

}  // namespace game
