#pragma once
// A speech bubble: a rich-text line on a background 60 wider and 119 taller than the text,
// wrapped 60 inside the maximum width. A newer bubble of a chain takes the older one under its
// `top` anchor, just above itself and fainter (alpha 0.8), so a chain reads upwards.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace game {

class DialogBubble : public engine::Component {
public:
    static constexpr float DEFAULT_MAX_WIDTH = 600;
    static constexpr float TEXT_MARGIN = 60;
    static constexpr float EXTRA_HEIGHT = 65 + 54;
    static constexpr float TOP_OVERLAP = 54;
    static constexpr float STACKED_ALPHA = 0.8f;
    // A light bubble with dark text, as a speech bubble reads.
    static constexpr engine::Color PAPER{0.97f, 0.95f, 0.88f, 1};
    static constexpr engine::Color INK{0.12f, 0.12f, 0.16f, 1};

    engine::Ref<engine::GameObject> top;
    engine::Ref<engine::RectTransform> bubble;
    engine::Ref<engine::Label> text;

    // A bubble object under `parent`, with its background, text and top anchor.
    static DialogBubble& Create(engine::GameObject& parent);

    void SetText(const std::string& txt) { SetText(txt, DEFAULT_MAX_WIDTH); }
    void SetText(const std::string& txt, float maxWidth);
    void SetTop(DialogBubble& topBubble);

    void RemapReferences(const engine::CloneContext& context) override;
};

}  // namespace game
