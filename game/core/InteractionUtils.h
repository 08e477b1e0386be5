#pragma once
// Pointer hit tests shared by the touch rules: every raycaster of the event system at a screen
// point, topmost first (the interface, then, while a scene component has switched them on,
// the world objects seen by the main camera).

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class InteractionUtils {
public:
    // True when the pointer is over the interface, or when anything takes a hit at the mouse
    // position. The battle's press handlers ignore such presses.
    static bool IsPointerOverObject();
    // The objects hit at the screen point, topmost first.
    static std::vector<engine::GameObject*> RaycastAll(engine::Vec2 screenPosition);
    // The pointer position: the first touch when there is one, else the mouse.
    static engine::Vec2 PointerPosition();
};

}  // namespace game
