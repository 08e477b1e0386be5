#pragma once
// ElementText: a value label over a character (its attack or recovery value of the turn), a
// world text with the value and, beside it, the rate as a percentage while the rate is above
// 1. Its two texts are the children "text" and "addText" of its object.

#include <cstdint>
#include <memory>

#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ui/TextSize.h"

namespace game {

class ElementText : public engine::Component {
public:
    ElementText() = default;
    // The measurers belong to the texts of each copy and are made again when it wakes.
    ElementText(const ElementText& other) : engine::Component(other), text(other.text), addText(other.addText), rate(other.rate) {}

    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::TextMesh> addText;
    std::unique_ptr<TextSize> textSize;
    std::unique_ptr<TextSize> textSizeAdd;
    // The rate last shown.
    double rate = 0;

    // The value, and the rate × 100 (nearest integer, halves to even) with "%" beside it when
    // the rate is above 1; otherwise the rate is hidden.
    void SetValue(int32_t value, double newRate);
    // The value; the rate shown stays, placed again beside the new value.
    void SetValue(int32_t value);
    // The rate under the value rather than beside it.
    void SetStacked(bool value);
    // The width and height of what it shows (the value, and the rate beside or under it when
    // shown) at scale 1: it is centred on the label's place.
    float LineWidth();
    float LineHeight() const;

    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override;

private:
    bool stacked = false;
    bool RateShown() const;
    float ValueHeight() const;
    void PlaceLine();
};

}  // namespace game
