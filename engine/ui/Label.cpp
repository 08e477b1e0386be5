/*
 * Turns a text and its style settings into a laid-out block and then into draw runs in world
 * units. Measuring and drawing both go through Cached, which parses the markup and lays the text
 * out again when one of its inputs differs from last time, so changed fields need no dirty flag.
 * WrapWidth picks the width for the shown layout, and AppendDrawItems places that layout in the
 * rect.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// The anchors run row by row, three to a row, so the remainder is the column: MiddleRight is 5,
// and 5 % 3 = 2 gives Right.
HorizontalAlign AlignOf(TextAnchor anchor) {
    switch (static_cast<int>(anchor) % 3) {
        case 1: return HorizontalAlign::Center;
        case 2: return HorizontalAlign::Right;
        default: return HorizontalAlign::Left;
    }
}
}  // namespace

void Label::SetText(std::string value) {
    // An equal text fires nothing, so a handler that sets the same text again does not loop.
    if (value == text) return;
    text = std::move(value);
    onTextChanged.Fire(text);
    if (Engine* e = Engine::Current())
        if (UISystem* ui = e->Find<UISystem>()) ui->onAnyTextChanged.Fire(*this);
}

std::string Label::VisibleText() const {
    return richText ? StripRichText(text) : text;
}

TextStyle Label::BaseStyle() const {
    TextStyle s;
    s.color = color;
    s.size = fontSize;
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    return s;
}

// The returned reference points into the cache, and a later call for the same slot with other
// inputs overwrites it; LayoutAt and CurrentLayout return copies.
const TextLayout& Label::Cached(float width) const {
    const ITextMeasurer& measurer = TextMeasurer();
    TextStyle base = BaseStyle();
    HorizontalAlign align = AlignOf(alignment);
    // Negative, infinite and NaN widths all become 0 (no wrapping). A fresh entry's width of -1
    // therefore never matches, and the first call builds the layout.
    if (width < 0 || !std::isfinite(width)) width = 0;
    Cache& c = cache[width > 0 ? 1 : 0];
    if (c.measurer != &measurer || c.text != text || !(c.base == base) || c.richText != richText ||
        c.lineSpacing != lineSpacing || c.width != width || c.align != align) {
        c.measurer = &measurer;
        c.text = text;
        c.base = base;
        c.richText = richText;
        c.lineSpacing = lineSpacing;
        c.width = width;
        c.align = align;
        TextLayoutSettings settings{width, lineSpacing, align};
        c.layout = LayoutText(ParseRichText(text, base, richText), base.size, settings, measurer);
    }
    return c.layout;
}

TextLayout Label::LayoutAt(float width) const { return Cached(width); }

// Returns 0 for "no wrapping", which is why an empty rect is raised to 0.001 instead of passing
// its 0 on.
float Label::WrapWidth() const {
    if (horizontalOverflow == HorizontalWrapMode::Overflow) return 0;
    RectTransform* r = Rect();
    // A rect with no width still wraps (every word on its own line), as a zero-width box would.
    return r ? std::max(r->GetRect().width, 1e-3f) : 0;
}

TextLayout Label::CurrentLayout() const { return Cached(WrapWidth()); }

Vec2 Label::GetPreferredSize(float width) const {
    const TextLayout& l = Cached(width);
    return {l.width, l.height};
}

float Label::PreferredWidth() const { return Cached(0).width; }

// Depends on the rect's present width, so the width has to be set before this is read.
float Label::PreferredHeight() const { return Cached(WrapWidth()).height; }

float Label::PreferredSize(RectAxis axis) const {
    return axis == RectAxis::Horizontal ? PreferredWidth() : PreferredHeight();
}

void Label::AppendDrawItems(const GraphicDrawContext& context, std::vector<UIDrawItem>& out) const {
    RectTransform* rt = Rect();
    if (!rt || text.empty()) return;
    engine::Rect r = rt->GetRect();
    const TextLayout& layout = Cached(WrapWidth());
    // The spare height is split by the anchor: with a rect 100 high and text 40 high, the block
    // starts 0, 30 or 60 below the top edge for upper, middle and lower anchors.
    float fy = AnchorFractionY(alignment);
    // Top of the text block in local space.
    float top = r.YMax() - (r.height - layout.height) * (1 - fy);
    const Affine2D& m = context.world;
    // A pure rotation puts a cosine and a sine in each pair, whose hypot is 1, so turning a label
    // leaves its font size alone.
    float scaleX = std::hypot(m.a, m.c), scaleY = std::hypot(m.b, m.d);
    const ITextMeasurer& measurer = TextMeasurer();

    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Text;
    item.objectName = GetGameObject().Name();
    item.canvasOrder = context.canvasOrder;
    item.clipped = context.clipped;
    item.clip = context.clip;
    for (const LaidOutLine& line : layout.lines) {
        // Whole lines are dropped, never cut. In a rect 50 high with lines of 20, the third would
        // end at 60, so two are drawn; the small tolerance keeps a line that fits exactly.
        if (verticalOverflow == VerticalWrapMode::Truncate && line.top + line.height > r.height + 1e-3f) break;
        float x0 = r.x;
        if (line.align == HorizontalAlign::Center) x0 = r.x + (r.width - line.width) / 2;
        if (line.align == HorizontalAlign::Right) x0 = r.XMax() - line.width;
        for (const LaidOutRun& run : line.runs) {
            float runHeight = measurer.LineHeight(run.style.size) * lineSpacing;
            // Runs of mixed sizes share the line's bottom edge: a run 24 high in a line of 48
            // starts 24 lower.
            float runTop = top - line.top - (line.height - runHeight);
            Vec3 p = m.Apply({x0 + run.x, runTop, 0});
            UITextRun t;
            t.text = run.text;
            t.x = p.x;
            t.y = p.y;
            t.fontSize = run.style.size * scaleY;
            t.width = run.width * scaleX;
            t.lineHeight = runHeight * scaleY;
            t.color = run.style.color * context.multiplier;
            t.bold = run.style.bold;
            t.italic = run.style.italic;
            item.runs.push_back(std::move(t));
        }
    }
    if (!item.runs.empty()) out.push_back(std::move(item));
}

}  // namespace engine
