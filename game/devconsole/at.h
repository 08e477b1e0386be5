#pragma once
// The touch viewer: a label on the top interface layer that shows, every frame, each current
// touch ("finger|(x, y) ", in the order the input reports them), a line break, and the mouse
// position ("(x, y, 0.0)"); screen pixels with one decimal. Made by the console's
// "/viewtouch"; it stays until the program ends, and each "/viewtouch" adds another.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Input;
}  // namespace engine

namespace game {

class at : public engine::Component {
public:
    // A new viewer: a black "DEBUG" label 1000 × 300 under the parent of the window
    // manager's effects layer, keeping its local placement.
    static engine::GameObject& Create();

    // What the viewer shows for the input's current state.
    static std::string Describe(const engine::Input& input);
    static std::string Format(engine::Vec2 v);
    static std::string Format(engine::Vec3 v);

protected:
    void Update() override;
};

}  // namespace game
