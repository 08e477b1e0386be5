/*
 * Shows a value with an optional percentage and keeps the two centred as one block. Both SetValue
 * forms and SetStacked end in PlaceLine, which measures the texts again and moves them, so a
 * change of text or layout must go through them. Whether the rate counts in the layout is read
 * from its object's active flag and not from `rate`, so that flag is set before PlaceLine runs.
 */
#include "game/battle/ElementText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"

namespace game {

void ElementText::Awake() {
    if (!text)
        if (auto* child = GetGameObject().FindChild("text")) text = child->GetComponent<engine::TextMesh>();
    if (!addText)
        if (auto* child = GetGameObject().FindChild("addText")) addText = child->GetComponent<engine::TextMesh>();
    // The measurers are built on the texts found above, so this comes after the lookups; without a
    // text its width counts as 0.
    if (text) textSize = std::make_unique<TextSize>(text.Get());
    if (addText) textSizeAdd = std::make_unique<TextSize>(addText.Get());
}

void ElementText::RemapReferences(const engine::CloneContext& context) {
    text = context.Remap(text);
    addText = context.Remap(addText);
}

void ElementText::SetValue(int32_t value, double newRate) {
    if (engine::TextMesh* t = text.Get()) t->text = std::to_string(value);
    rate = newRate;
    if (engine::TextMesh* add = addText.Get()) {
        // A rate of 1.125 gives 112.5 and shows as 112%.
        if (rate > 1) add->text = std::to_string(static_cast<int64_t>(std::nearbyint(rate * 100))) + "%";
        add->GetGameObject().SetActive(rate > 1);
    }
    PlaceLine();
}

void ElementText::SetValue(int32_t value) {
    if (engine::TextMesh* t = text.Get()) t->text = std::to_string(value);
    PlaceLine();
}

namespace {
// Between the value and its rate, in the value's line heights.
constexpr float RATE_GAP = 0.1f;
}  // namespace

void ElementText::SetStacked(bool value) {
    stacked = value;
    PlaceLine();
}

bool ElementText::RateShown() const {
    const engine::TextMesh* add = addText.Get();
    return add && add->GetGameObject().ActiveSelf();
}

float ElementText::LineWidth() {
    const float value = textSize ? textSize->Width() : 0;
    if (!RateShown()) return value;
    const float rateWidth = textSizeAdd ? textSizeAdd->Width() : 0;
    // With a value 2 wide and 1 high and a rate 1 wide, side by side gives 2 + 0.1 + 1 = 3.1;
    // stacked gives the wider, 2.
    return stacked ? std::max(value, rateWidth) : value + RATE_GAP * ValueHeight() + rateWidth;
}

float ElementText::ValueHeight() const {
    const engine::TextMesh* t = text.Get();
    return t ? t->fontSize : 0;
}

float ElementText::LineHeight() const {
    if (!stacked || !RateShown()) return ValueHeight();
    const engine::TextMesh* add = addText.Get();
    // `add` is not null here: RateShown has already tested it.
    return ValueHeight() * (1 + RATE_GAP) + add->fontSize;
}

void ElementText::PlaceLine() {
    const float width = LineWidth(), height = LineHeight();
    const float value = textSize ? textSize->Width() : 0;
    const bool rate = RateShown();
    // Side by side, the pair centred on the label's place; stacked, the value over the rate.
    if (engine::TextMesh* t = text.Get()) {
        // Side by side with widths 2 and 1 and a total of 3.1, the value goes to x = -0.55 and the
        // rate to 1.05. Stacked with heights 1 and 0.5 and a total of 1.6, the value goes to y =
        // 0.3 and the rate to -0.55. Both leave a gap of 0.1.
        engine::Transform& at = t->GetTransform();
        const engine::Vec3 p = at.LocalPosition();
        if (stacked)
            at.SetLocalPosition({0, rate ? (height - ValueHeight()) / 2 : 0, p.z});
        else
            at.SetLocalPosition({(value - width) / 2, 0, p.z});
    }
    engine::TextMesh* add = addText.Get();
    if (!add || !rate) return;
    const float rateWidth = textSizeAdd ? textSizeAdd->Width() : 0;
    engine::Transform& at = add->GetTransform();
    const engine::Vec3 p = at.LocalPosition();
    if (stacked)
        at.SetLocalPosition({0, (add->fontSize - height) / 2, p.z});
    else
        at.SetLocalPosition({(width - rateWidth) / 2, 0, p.z});
}

}  // namespace game
