#pragma once
// The extra parts that elements of the shared widget kinds get in a view built from its
// declaration (ViewBinder's Build mode), found by the binder through argument-dependent
// lookup: a badge gets a dot that its state holder shows in state 1.

namespace game {

class RedDot;

void DecorateViewElement(RedDot& badge);

}  // namespace game
