#pragma once
// A cloud drifting over the home base, a part of the scene's template: it starts at a random
// place and speed, drifts left, and when it leaves at the left edge it comes back at the
// right with a new speed. Positions are local to its parent, in map units.

#include "engine/scene/Component.h"

namespace game {

class Cloud : public engine::Component {
public:
    static constexpr float minX = -18.68f;
    static constexpr float maxX = 18.68f;
    static constexpr float minY = -26.88f;
    static constexpr float maxY = 26.88f;
    static constexpr float minSpeed = 0.1f;
    static constexpr float maxSpeed = 0.5f;

    float speed = 0;  // map units per second

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
