#pragma once
// A speech bubble: a rich-text line in a background rectangle 60 wider and 119 taller than the
// text, wrapped 60 inside the maximum width. The paper drawn in it keeps a margin round the
// text and leaves the rectangle's foot to the tail, a wedge from the paper to the speaker. A
// newer bubble can take an older one under its `top` anchor, just above itself and fainter
// (alpha 0.8), so that a stack reads upwards.

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

class DialogBubble : public engine::Component {
public:
    static constexpr float DEFAULT_MAX_WIDTH = 600;
    static constexpr float TEXT_MARGIN = 60;
    static constexpr float EXTRA_HEIGHT = 65 + 54;
    static constexpr float TOP_OVERLAP = 54;
    static constexpr float STACKED_ALPHA = 0.8f;
    // The paper's margin round the text; below it the tail leaves the paper.
    static constexpr float PAPER_MARGIN = 16;
    static constexpr float TEXT_BOTTOM = 65;
    // The tail's width where it leaves the paper.
    static constexpr float TAIL_BASE = 18;
    // A light bubble with dark text, as a speech bubble reads.
    static constexpr engine::Color PAPER{0.97f, 0.95f, 0.88f, 1};
    static constexpr engine::Color INK{0.12f, 0.12f, 0.16f, 1};

    engine::Ref<engine::GameObject> top;
    engine::Ref<engine::RectTransform> bubble;
    engine::Ref<engine::Label> text;
    // What is drawn: the paper inside the background rectangle, and the tail.
    engine::Ref<engine::RectTransform> paper;
    engine::Ref<engine::MeshGraphic> tail;

    // A bubble object under `parent`, with its background, text and top anchor.
    static DialogBubble& Create(engine::GameObject& parent);

    void SetText(const std::string& txt) { SetText(txt, DEFAULT_MAX_WIDTH); }
    void SetText(const std::string& txt, float maxWidth);
    void SetTop(DialogBubble& topBubble);
    // Points the tail at `tip`, a point in the bubble's own space (its origin the middle of the
    // rectangle's foot, interface units, y up): it leaves the paper's edge that faces the tip.
    // None is drawn for a tip on the paper.
    void SetTail(engine::Vec2 tip);
    // The tail's tip in the bubble's own space; none when no tail is drawn.
    std::optional<engine::Vec2> TailTip() const;
    // The paper's rectangle in the bubble's own space.
    engine::Rect PaperRect() const;

    void RemapReferences(const engine::CloneContext& context) override;
};

}  // namespace game
