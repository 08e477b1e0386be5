#pragma once
// TextAutoLimit: keeps a label within its rect's width, cutting a longer text to the part that
// fits followed by "...". It follows every change of its label's text.

#include <cstdint>
#include <string>

#include "game/ui/LabelTextWatcher.h"

namespace game {

class TextAutoLimit : public LabelTextWatcher {
public:
    std::string text;   // the last source text
    std::string ptext;  // the last text shown
    float width = 0;

    // Fits the label's text now.
    void Fit();

protected:
    void Start() override;
    void OnLabelTextChanged() override { Fit(); }

private:
    bool fitting = false;
};

// Width of a plain text in the label's font.
float MeasureLabelText(const engine::Label& label, std::string_view text);

}  // namespace game
