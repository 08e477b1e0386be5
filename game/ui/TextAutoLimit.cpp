#include "game/ui/TextAutoLimit.h"

#include "engine/text/TextMeasurer.h"
#include "engine/text/Utf.h"
#include "engine/ui/UISystem.h"

namespace game {

float MeasureLabelText(const engine::Label& label, std::string_view text) {
    return engine::TextMeasurer().MeasureWidth(text, label.fontSize);
}

void TextAutoLimit::Start() {
    label = engine::Ref<engine::Label>(GetComponent<engine::Label>());
    if (engine::RectTransform* r = engine::RectOf(*this)) width = r->Size().x;
    Fit();
    if (engine::UISystem* ui = engine::UISystem::Current())
        listener = ui->onAnyTextChanged.Add([ref = engine::Ref<TextAutoLimit>(this)](engine::Label& changed) {
            if (ref && ref->label.Get() == &changed) ref->Fit();
        });
}

void TextAutoLimit::OnDestroy() {
    if (engine::UISystem* ui = engine::UISystem::Current(); ui && listener) ui->onAnyTextChanged.Remove(listener);
    listener = 0;
}

void TextAutoLimit::Fit() {
    engine::Label* l = label.Get();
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
            if (MeasureLabelText(*l, next + "...") > width) break;
            taken = std::move(next);
        }
        ptext = taken + "...";
        l->SetText(ptext);
    }
    fitting = false;
}

}  // namespace game
