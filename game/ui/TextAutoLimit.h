#pragma once
// TextAutoLimit: keeps a label within its rect's width, cutting a longer text to the part that
// fits followed by "...". It follows every change of its label's text.

#include <cstdint>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

namespace game {

class TextAutoLimit : public engine::Component {
public:
    std::string text;   // the last source text
    std::string ptext;  // the last text shown
    float width = 0;

    // Fits the label's text now.
    void Fit();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Label> label;
    uint64_t listener = 0;
    bool fitting = false;
};

// Width of a plain text in the label's font.
float MeasureLabelText(const engine::Label& label, std::string_view text);

}  // namespace game
