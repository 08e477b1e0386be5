#pragma once
// Label: a text on an interface element, with the rich-text markup of RichText.h. The text is
// laid out in the rect (wrapped at its width unless the horizontal overflow says otherwise)
// and placed by its alignment; sizes are canvas units and come from the process's text
// measurer, so a test with the fixed-advance measurer gets exact sizes.
//
// The preferred width is the width of the text without wrapping; the preferred height is its
// height when wrapped at the rect's width; GetPreferredSize(width) lays it out at any width.
// Setting a different text fires `onTextChanged` and the interface system's notice of any
// label's change (UISystem::onAnyTextChanged).

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class HorizontalWrapMode {
    Wrap,
    Overflow
};
enum class VerticalWrapMode {
    Truncate,
    Overflow
};
enum class FontStyle {
    Normal,
    Bold,
    Italic,
    BoldAndItalic
};

class Label : public Graphic, public ILayoutElement {
public:
    Label() { raycastTarget = true; }

    float fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;

    UIEvent<const std::string&> onTextChanged;

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    // The text as shown, without markup.
    std::string VisibleText() const;

    float PreferredWidth() const;
    float PreferredHeight() const;
    // Width of the widest line and total height when laid out at `width` (0: no wrapping).
    Vec2 GetPreferredSize(float width) const;
    // The layout at `width` (0: no wrapping), and as shown in the rect.
    TextLayout LayoutAt(float width) const;
    TextLayout CurrentLayout() const;

    float PreferredSize(RectAxis axis) const override;
    float MinSize(RectAxis) const override { return 0; }

    void PopulateMesh(UIMeshBuilder&) const override {}
    void AppendDrawItems(const GraphicDrawContext& context, std::vector<UIDrawItem>& out) const override;

private:
    TextStyle BaseStyle() const;
    float WrapWidth() const;
    // The layout at `width`, kept until the text or its settings change: one entry for the
    // unwrapped layout (preferred width) and one for the last wrapped width.
    const TextLayout& Cached(float width) const;

    std::string text;
    struct Cache {
        std::string text;
        TextStyle base;
        bool richText = true;
        float lineSpacing = 1;
        float width = -1;
        HorizontalAlign align = HorizontalAlign::Left;
        const ITextMeasurer* measurer = nullptr;
        TextLayout layout;
    };
    mutable Cache cache[2];
};

}  // namespace engine
