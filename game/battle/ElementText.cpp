#include "game/battle/ElementText.h"

#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"

namespace game {

void ElementText::Awake() {
    if (!text)
        if (auto* child = GetGameObject().FindChild("text")) text = child->GetComponent<engine::TextMesh>();
    if (!addText)
        if (auto* child = GetGameObject().FindChild("addText")) addText = child->GetComponent<engine::TextMesh>();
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
    engine::TextMesh* add = addText.Get();
    if (!add) return;
    if (rate > 1) {
        add->text = std::to_string(static_cast<int64_t>(std::nearbyint(rate * 100))) + "%";
        add->GetGameObject().SetActive(true);
        PlaceRate();
    } else {
        add->GetGameObject().SetActive(false);
    }
}

void ElementText::SetValue(int32_t value) {
    if (engine::TextMesh* t = text.Get()) t->text = std::to_string(value);
    if (rate > 1) PlaceRate();
}

void ElementText::PlaceRate() {
    engine::TextMesh* add = addText.Get();
    if (!add) return;
    const float width = (textSize ? textSize->Width() : 0) + (textSizeAdd ? textSizeAdd->Width() : 0);
    engine::Transform& t = add->GetTransform();
    const engine::Vec3 p = t.LocalPosition();
    t.SetLocalPosition({width / 2, p.y, p.z});
}

}  // namespace game
