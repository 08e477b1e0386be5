/*
 * Gives a badge a red dot child with a two-state holder that hides or shows it, and builds the
 * single-property states that the holder is filled with.
 */
#include "game/ui/ViewElements.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"

namespace game {

namespace {
constexpr float kDotSize = 40;
}  // namespace

CompositeState ShowOrHideState(engine::GameObject& target, bool active) {
    PropertySetter setter;
    setter.targetType = PropertyTargetType::ObjectActive;
    setter.objectActiveSetter.target = &target;
    setter.objectActiveSetter.active = active;
    CompositeState state;
    state.properties.push_back(setter);
    return state;
}

void DecorateViewElement(RedDot& badge) {
    engine::GameObject& object = badge.GetGameObject();
    // An object without a rect keeps its size and still gets its dot.
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta({kDotSize, kDotSize});
    auto& dot = object.CreateChild("dot");
    auto& dotRect = dot.UseTransform<engine::RectTransform>();
    // Anchored to all four corners with no extra size, the dot follows the size of the badge.
    dotRect.SetAnchors({0, 0}, {1, 1});
    dotRect.SetSizeDelta({0, 0});
    auto& image = dot.AddComponent<engine::Image>();
    image.color = {0.9f, 0.1f, 0.1f, 1};
    image.raycastTarget = false;
    dot.SetActive(false);
    auto& holder = object.AddComponent<CompositeStateHolder>();
    // The order of the pushes sets the state numbers: 0 hides the dot, 1 shows it.
    holder.states->push_back(ShowOrHideState(dot, false));
    holder.states->push_back(ShowOrHideState(dot, true));
    badge.redDotState = &holder;
}

}  // namespace game
