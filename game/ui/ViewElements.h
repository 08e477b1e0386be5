#pragma once
// The extra parts that elements of the shared widget kinds get in a view built from its
// declaration (ViewBinder's Build mode), found by the binder through argument-dependent
// lookup: a badge gets a dot that its state holder shows in state 1.

namespace engine {
class GameObject;
}

namespace game {

class CompositeState;
class RedDot;

void DecorateViewElement(RedDot& badge);

// A state that shows (or hides) `target`: the looks of built templates.
CompositeState ShowOrHideState(engine::GameObject& target, bool active);

}  // namespace game
