#pragma once
// Pointer hits on world objects: the 2D colliders under a screen point, seen through the
// camera on this component's object. It is the engine's world raycaster of the event system
// (so world objects take pointer events through their colliders) and the pointer rules of the
// interface consult it, both while it is enabled, which the scene-component switch does for
// scene components that are tapped in the world (the home base).

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class GameObject;
}

namespace game {

class WorldRaycaster : public engine::Physics2DRaycaster {
public:
    // The objects whose colliders hold the screen point (pixels, origin bottom-left), nearest
    // first, in the layers the camera draws. Empty without a camera on this object.
    std::vector<engine::GameObject*> RaycastAll(engine::Vec2 screenPosition) const;
};

}  // namespace game
