#pragma once
// The content object of a window's view: keeps the content at most `maxHeight` canvas units
// high by moving its top edge down, and gives back what it took when the content shrinks,
// never raising the top edge above its anchor. Runs once when the window has loaded and then
// every frame. The left, right and bottom edges are never touched.

#include "engine/scene/Component.h"

namespace game {

class UIContent : public engine::Component {
public:
    static constexpr float MAX_HEIGHT = 2688;
    float maxHeight = MAX_HEIGHT;

    void Adjust();

protected:
    void Update() override { Adjust(); }
};

}  // namespace game
