/*
 * Builds a speech bubble out of child objects and keeps its geometry consistent. Create makes the
 * tail, background, paper, text and top anchor and stores references to them. SetText sizes the
 * background, and the stacking offset, the paper's rectangle and the tail are all worked out from
 * that size, so the text has to be set before SetTop or SetTail.
 */
#include "game/battleflow/DialogBubble.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/core/EffectUtils.h"

namespace game {

DialogBubble& DialogBubble::Create(engine::GameObject& parent) {
    auto& root = parent.CreateChild("DialogBubble");
    root.UseTransform<engine::RectTransform>();
    auto& bubble = root.AddComponent<DialogBubble>();
    auto& tailObject = root.CreateChild("tail");
    tailObject.UseTransform<engine::RectTransform>();
    auto& tail = tailObject.AddComponent<engine::MeshGraphic>();
    tail.raycastTarget = false;
    tail.color = PAPER;
    auto& background = root.CreateChild("bubble");
    auto& backgroundRect = background.UseTransform<engine::RectTransform>();
    // With the pivot at the middle of the foot, a new size grows the bubble upwards and evenly to
    // both sides, and the foot stays put.
    backgroundRect.SetPivot({0.5f, 0});
    // The paper fills the rectangle but for the tail's room at its foot and a margin above
    // the text.
    auto& paperObject = background.CreateChild("paper");
    auto& paperRect = paperObject.UseTransform<engine::RectTransform>();
    paperRect.SetAnchorMin({0, 0});
    paperRect.SetAnchorMax({1, 1});
    // For a text 40 high the background is 159 high. The paper then runs from 65 - 16 = 49 up to
    // 159 - 38 = 121, which is 16 beyond the text's 65 to 105 at either end. PaperRect repeats
    // this sum, so the two must change together.
    paperRect.SetOffsetMin({0, TEXT_BOTTOM - PAPER_MARGIN});
    paperRect.SetOffsetMax({0, -(EXTRA_HEIGHT - TEXT_BOTTOM - PAPER_MARGIN)});
    auto& paper = paperObject.AddComponent<engine::Image>();
    paper.raycastTarget = false;
    paper.color = PAPER;
    auto& textObject = root.CreateChild("text");
    auto& textRect = textObject.UseTransform<engine::RectTransform>();
    textRect.SetPivot({0.5f, 0});
    // The same height as TEXT_BOTTOM, on which the paper's offsets rely.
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
    bubble.paper = engine::Ref<engine::RectTransform>(paperRect);
    bubble.tail = engine::Ref<engine::MeshGraphic>(tail);
    return bubble;
}

void DialogBubble::SetText(const std::string& txt, float maxWidth) {
    if (!text || !bubble) return;
    const float limit = maxWidth - TEXT_MARGIN;
    text->SetText(txt);
    const engine::Vec2 preferred = text->GetPreferredSize(limit);
    // With the default 600 the limit is 540: a text preferring 700 gets 540 and a background of
    // 600, while one preferring 200 gets a background of 260.
    const float width = std::min(preferred.x, limit);
    if (auto* rect = engine::RectOf(text->GetGameObject())) rect->SetSizeDelta({width, preferred.y});
    bubble->SetSizeDelta({width + TEXT_MARGIN, preferred.y + EXTRA_HEIGHT});
}

void DialogBubble::SetTop(DialogBubble& topBubble) {
    if (!top || !bubble) return;
    topBubble.GetGameObject().SetParent(top.Get(), false);
    // Uses this bubble's current height: at 159 high, the older bubble goes 159 - 54 = 105 above
    // the anchor.
    topBubble.GetTransform().SetLocalPosition({0, bubble->SizeDelta().y - TOP_OVERLAP, 0});
    EffectUtils::SetAlpha(topBubble.GetGameObject(), STACKED_ALPHA);
}

engine::Rect DialogBubble::PaperRect() const {
    const engine::Vec2 size = bubble ? bubble->SizeDelta() : engine::Vec2{};
    const float bottom = TEXT_BOTTOM - PAPER_MARGIN, top = size.y - (EXTRA_HEIGHT - TEXT_BOTTOM - PAPER_MARGIN);
    // Without a background the size is zero and the top would fall below the bottom; the max
    // flattens the rectangle instead of inverting it.
    return engine::Rect::MinMax(-size.x / 2, bottom, size.x / 2, std::max(bottom, top));
}

void DialogBubble::SetTail(engine::Vec2 tip) {
    engine::MeshGraphic* wedge = tail.Get();
    if (!wedge) return;
    wedge->quads.clear();
    const engine::Rect p = PaperRect();
    const float half = TAIL_BASE / 2;
    // The base on the edge facing the tip, as near the tip as the paper's corners allow.
    auto along = [half](float at, float lo, float hi) { return hi - lo > 2 * half ? std::clamp(at, lo + half, hi - half) : (lo + hi) / 2; };
    engine::Vec2 a, b;
    // Below and above are tested before the sides, so a tip off a corner takes the bottom or top
    // edge. Each branch orders a and b so that a, b, tip run clockwise with y up.
    if (tip.y < p.YMin()) {
        const float x = along(tip.x, p.XMin(), p.XMax());
        a = {x - half, p.YMin()}, b = {x + half, p.YMin()};
    } else if (tip.y > p.YMax()) {
        const float x = along(tip.x, p.XMin(), p.XMax());
        a = {x + half, p.YMax()}, b = {x - half, p.YMax()};
    } else if (tip.x < p.XMin()) {
        const float y = along(tip.y, p.YMin(), p.YMax());
        a = {p.XMin(), y + half}, b = {p.XMin(), y - half};
    } else if (tip.x > p.XMax()) {
        const float y = along(tip.y, p.YMin(), p.YMax());
        a = {p.XMax(), y - half}, b = {p.XMax(), y + half};
    } else {
        // The old wedge was cleared above, so the mesh still has to be rebuilt for it to vanish.
        wedge->SetVerticesDirty();
        return;
    }
    // A wedge: a quad whose last two corners meet at the tip.
    wedge->quads.push_back({{a, b, tip, tip}, engine::Color::White()});
    wedge->SetVerticesDirty();
}

std::optional<engine::Vec2> DialogBubble::TailTip() const {
    const engine::MeshGraphic* wedge = tail.Get();
    if (!wedge || wedge->quads.empty()) return std::nullopt;
    // Corner 2 is the first of the two corners SetTail puts at the tip.
    return wedge->quads.front().corners[2];
}

// Every Ref member needs its line here; one added to the class without it would not be remapped
// for a clone.
void DialogBubble::RemapReferences(const engine::CloneContext& context) {
    top = context.Remap(top);
    bubble = context.Remap(bubble);
    text = context.Remap(text);
    paper = context.Remap(paper);
    tail = context.Remap(tail);
}

}  // namespace game
