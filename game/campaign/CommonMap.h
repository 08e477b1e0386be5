#pragma once
// The campaign's map as a scene component: registered under its template like the other
// scene components, with the scroll speed it is built for. No screen opens it: the campaign's
// maps are drawn by the map window.

#include "game/core/GameComponent.h"

namespace game {

class CommonMap : public GameComponent {
public:
    // World units a second at which the map may scroll.
    float maxSpeed = 2;
};

}  // namespace game
