/*
 * Cuts a label's text to the width its rect had at Start, remembering both the source and the
 * shown form so that a repeated source is not measured again.
 */
#include "game/ui/TextAutoLimit.h"

#include "engine/text/TextMeasurer.h"
#include "engine/text/Utf.h"

namespace game {

float MeasureLabelText(const engine::Label& label, std::string_view text) {
    return engine::TextMeasurer().MeasureWidth(text, label.fontSize);
}

void TextAutoLimit::Start() {
    // Read before the first Fit, which would otherwise cut against a width of 0.
    if (engine::RectTransform* r = engine::RectOf(*this)) width = r->Size().x;
    Watch();
    Fit();
}

void TextAutoLimit::Fit() {
    engine::Label* l = label.Get();
    // SetText below reports a change and re-enters Fit; without this guard the cut text would be
    // taken as a new source.
    if (!l || fitting) return;
    fitting = true;
    const std::string& current = l->Text();
    if (current == text) {
        // The source was set again: show its cut form again.
        if (ptext != text) l->SetText(ptext);
        fitting = false;
        return;
    }
    text = current;
    if (l->PreferredWidth() <= width) {
        ptext = text;
    } else {
        std::u32string chars = engine::DecodeUtf8(text);
        std::string taken;
        for (char32_t c : chars) {
            std::string next = taken;
            engine::AppendUtf8(next, c);
            // The dots count towards the width; if not even one character fits beside them, "..."
            // alone remains.
            if (MeasureLabelText(*l, next + "...") > width) break;
            taken = std::move(next);
        }
        ptext = taken + "...";
        l->SetText(ptext);
    }
    fitting = false;
}

}  // namespace game
