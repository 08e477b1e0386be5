/*
 * Builds a text label that rewrites itself from the current input at each Update. Create puts the
 * Label and the `at` component on the same object, where Update looks the label up again each time
 * and does nothing if it is missing. Describe depends only on the input passed to it.
 */
#include "game/devconsole/at.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr engine::Vec2 kSize{1000, 300};
}  // namespace

engine::GameObject& at::Create() {
    engine::GameObject& object = engine::Scene::Current().CreateObject("at");
    auto& rect = object.UseTransform<engine::RectTransform>();
    rect.SetSizeDelta(kSize);
    auto& label = object.AddComponent<engine::Label>();
    label.color = engine::Color::Black();
    label.SetText("DEBUG");
    // Without an effects root or its parent, the object is still created and returned, but it has
    // no interface parent and a warning is logged.
    engine::GameObject* effects = UIManager::Instance().GetEffectsRoot();
    engine::GameObject* layer = effects ? effects->Parent() : nullptr;
    if (layer)
        object.SetParent(layer, false);
    else
        engine::LogWarning("touch viewer: no interface layer to show on");
    object.AddComponent<at>();
    return object;
}

std::string at::Format(engine::Vec2 v) { return fmt::format("({:.1f}, {:.1f})", v.x, v.y); }
std::string at::Format(engine::Vec3 v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); }

std::string at::Describe(const engine::Input& input) {
    std::string text;
    // Finger 0 at (10, 20.5) gives "0|(10.0, 20.5) " with the closing space; with no touches the
    // text starts with the line break.
    for (const engine::Touch& touch : input.Touches()) text += fmt::format("{}|{} ", touch.fingerId, Format(touch.position));
    const engine::Vec2 mouse = input.MousePosition();
    text += "\n";
    text += Format(engine::Vec3{mouse.x, mouse.y, 0});
    return text;
}

void at::Update() {
    if (auto* label = GetComponent<engine::Label>()) label->SetText(Describe(engine::Input::Current()));
}

}  // namespace game
