#pragma once
// What the core's touch rules ask of the interface layer: whether the pointer is over the
// interface, the interface objects under a screen point, and the click effect of the window
// manager. The window layer registers its implementation; until it does, the interface
// counts as empty and the click effect is skipped.

#include <vector>

#include "engine/core/Math.h"
#include "game/core/Service.h"

namespace engine {
class GameObject;
}

namespace game {

class NullUIPointerService;

class UIPointerService : public Service<UIPointerService> {
public:
    using Null = NullUIPointerService;
    virtual ~UIPointerService() = default;
    // The interface event system reports the mouse pointer over one of its objects.
    virtual bool IsPointerOverUI() = 0;
    // The interface objects that take pointer hits at the screen point (pixels, origin
    // bottom-left), topmost first.
    virtual std::vector<engine::GameObject*> RaycastUI(engine::Vec2 screenPosition) = 0;
    // One click effect at the mouse position.
    virtual void ClickEffect() = 0;
};

// No interface: nothing is under the pointer.
class NullUIPointerService final : public UIPointerService {
public:
    bool IsPointerOverUI() override { return false; }
    std::vector<engine::GameObject*> RaycastUI(engine::Vec2) override { return {}; }
    void ClickEffect() override {}
};

}  // namespace game
