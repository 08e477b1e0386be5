#pragma once
// The parts the explore windows' rows get in a view built from their declaration (no template
// file): looks that change nothing, labels and buttons.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

// `count` looks that change nothing, so the state set is kept as set.
inline CompositeStateHolder& AddBuiltStates(engine::GameObject& parent, const std::string& name, int32_t count) {
    auto& holder = parent.CreateChild(name).AddComponent<CompositeStateHolder>();
    if (!holder.states) holder.states = std::make_shared<std::vector<CompositeState>>();
    holder.states->resize(static_cast<size_t>(count));
    return holder;
}

inline engine::Label& AddBuiltLabel(engine::GameObject& parent, const std::string& name, engine::Vec2 size = {300, 40}) {
    auto& object = parent.CreateChild(name);
    object.UseTransform<engine::RectTransform>().SetSizeDelta(size);
    auto& label = object.AddComponent<engine::Label>();
    label.raycastTarget = false;
    return label;
}

inline engine::Button& AddBuiltButton(engine::GameObject& parent, const std::string& name) {
    auto& object = parent.CreateChild(name);
    object.UseTransform<engine::RectTransform>().SetSizeDelta({160, 70});
    auto& image = object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    return button;
}

}  // namespace game
