#pragma once
// GameControl: the board's input. It watches the first touch (or, without touches, the left
// mouse button): a press that begins inside the board's touch area (the box collider on its
// object) and not over the interface starts a held press; while held, the point under the
// followed finger goes to the scene once per frame when it has moved; the release ends it
// wherever the finger is. Points reach the scene in the board's local space. Input counts only
// once the battle has started.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Colliders.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class Gameplay;

class GameControl : public engine::Component {
public:
    // Set by Gameplay::Initialize; input is ignored while it is not.
    engine::Ref<Gameplay> gameplay;
    bool drag = false;
    engine::Vec2 prevLoc;
    // The followed touch; 0 for the mouse.
    int32_t fingerId = 0;

    // The screen point of the followed finger (touch 0 once it is gone), or the mouse.
    engine::Vec3 GetTouchPos();
    void EndDrag();
    // A screen point in the board's local space, through the main camera.
    engine::Vec3 ToLocal(engine::Vec3 screen) const;

    void RemapReferences(const engine::CloneContext& context) override { gameplay = context.Remap(gameplay); }

protected:
    void Update() override;

private:
    void PressBegan();
    bool Started() const;

    bool touchPress = false;  // the held press is a touch, not the mouse
};

}  // namespace game
